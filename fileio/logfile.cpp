#include "fileio/logfile.h"

#include "calc/failure.h"
#include "fileio/encoding.h"
#include "fileio/writer.h"

#include <utility>

namespace {

std::string CannotCreate(const std::string& path, int error) {
    std::string message = "Cannot create file \"";
    message += path;
    message += "\". ";
    message += SystemErrorText(error);
    return message;
}

} // namespace

void WriteLogFile(const std::string& path, const std::string& encoding,
                  const std::vector<std::string>& lines) {
    std::string text;
    std::size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 2;
    text.reserve(size);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) text += "\r\n";
        text += lines[k];
    }
    WriteLogFileText(path, encoding, std::move(text));
}

void WriteLogFileText(const std::string& path, const std::string& encoding, std::string text) {
    // The mark is U+FEFF in UTF-8, so it can go through the conversion with
    // the text: one buffer for the whole file when nothing needs converting.
    text.insert(0, Preamble(encoding));
    const std::string bytes = ConvertFromUtf8(std::move(text), encoding);
    // Not shared while open. Open: cannot create; any later step, or a full
    // disk refusing the temporary file: write error.
    if (const WriteError error = ReplaceFile(path, bytes, Sharing::None))
        throw Failure(error.step == WriteStep::Open ? CannotCreate(path, error.error)
                                                    : std::string("Stream write error"));
}
