// The failure that the conversions and the file output raise. The message
// is kept whole, embedded NUL characters included.
#pragma once

#include <stdexcept>
#include <string>

class Failure : public std::runtime_error {
public:
    explicit Failure(std::string message)
        : std::runtime_error(message), message_(std::move(message)) {}
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};
