// Text-file output: a file opened for writing (created, or emptied when it
// exists), written through an own buffer, every step checked through close.
// Failures throw Failure with the run-time library's I/O error message.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class TextFile {
public:
    // Opens `path` (UTF-8). A path of more than 259 UTF-16 units is refused
    // as an invalid file name before the file is touched.
    explicit TextFile(const std::string& path);
    // Closes without writing what is still buffered (only reached without
    // Close after a failure).
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    void Write(std::string_view text) {
        if (text.size() > kBufferSize - used_) return WriteFlushing(text);
        // std::copy, unlike memcpy, takes the null data of an empty view.
        std::copy(text.begin(), text.end(), buffer_.get() + used_);
        used_ += text.size();
    }
    // The line followed by CR LF.
    void WriteLine(std::string_view line) { WriteLine(line, {}, {}); }
    // A line of three parts, copied in one go when the buffer has room.
    void WriteLine(std::string_view a, std::string_view b, std::string_view c) {
        const std::size_t size = a.size() + b.size() + c.size() + 2;
        if (size > kBufferSize - used_) {
            for (const std::string_view part : {a, b, c, std::string_view("\r\n")}) Write(part);
            return;
        }
        char* to = buffer_.get() + used_;
        to = std::copy(a.begin(), a.end(), to);
        to = std::copy(b.begin(), b.end(), to);
        to = std::copy(c.begin(), c.end(), to);
        to[0] = '\r';
        to[1] = '\n';
        used_ += size;
    }
    // Writes out the buffer and closes; a failure of either throws.
    void Close();

private:
    void WriteFlushing(std::string_view text);
    void Flush();
    [[noreturn]] void Fail(int osError);

    static constexpr std::size_t kBufferSize = 1 << 16;

    std::string path_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    int fd_ = -1;
};

// The longest path that is handed to the operating system, in UTF-16 units.
inline constexpr std::size_t MaxPathLength = 259;
std::size_t Utf16Length(std::string_view utf8);

// The I/O error message for an operating-system error (errno); `path` stands
// in the message of code 3.
std::string IoErrorMessage(int osError, std::string_view path);
