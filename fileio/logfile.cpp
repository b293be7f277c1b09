#include "fileio/logfile.h"

#include "calc/failure.h"
#include "fileio/encoding.h"
#include "fileio/writer.h"

#include <locale.h>

#include <cstring>

namespace {

// The system's text for an error, untranslated whatever the locale says.
std::string SystemErrorText(int error) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (c == locale_t(0)) return std::strerror(error);
    return strerror_l(error, c);
}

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
    std::size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) text += "\r\n";
        text += lines[k];
    }
    std::string bytes = Preamble(encoding);
    bytes += ConvertFromUtf8(text, encoding);
    // What a plain open refuses cannot create the file; a failure after it,
    // a full disk refusing the temporary file too, is a write error.
    if (const WriteError error = ReplaceFile(path, bytes))
        throw Failure(error.step == WriteStep::Open ? CannotCreate(path, error.error)
                                                    : std::string("Stream write error"));
}
