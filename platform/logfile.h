// The levelling log file: the log's lines as one text in the system's
// encoding, written afresh on every save.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The lines joined by CR LF, none after the last, converted to `encoding`
// and preceded by the UTF-8 byte-order mark when that encoding is UTF-8.
std::string LogFileBytes(const std::vector<std::string>& lines, const std::string& encoding);

// A file created (or emptied) at once and then written through a buffer,
// every step checked through close. Throws Failure "Cannot create file
// "<path>". <system error text>" when it cannot be created, and "Stream
// write error" at the first write, sync or close that fails; the file then
// keeps what was written.
class LogFile {
public:
    explicit LogFile(const std::string& path);
    // Closes without a word (only reached without Close after a failure).
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    void Write(std::string_view bytes);
    void Close();

private:
    void Flush();
    void WriteOut(std::string_view bytes);
    [[noreturn]] void Fail();

    std::string buffer_;
    int fd_ = -1;
    // Bytes written, and how many of them have been sent on to the disk.
    std::size_t written_ = 0;
    std::size_t started_ = 0;
};

// `bytes` as the whole content of a new file.
void WriteNewFile(const std::string& path, std::string_view bytes);

// Hands the log's text, lines joined by CR LF, to `piece` in UTF-8 pieces of
// whole characters.
using LogText = std::function<void(const std::function<void(std::string_view)>& piece)>;

// Creates the file, then writes the preamble and the text converted to
// `encoding` as it comes, without holding the whole text at any time.
void WriteLogFile(const std::string& path, const std::string& encoding, const LogText& text);

// The lines, in the system's encoding.
void SaveLogFile(const std::string& path, const std::vector<std::string>& lines);
