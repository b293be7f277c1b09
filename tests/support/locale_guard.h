// Switches one locale category for the length of a scope.
#pragma once

#include <clocale>
#include <string>

class LocaleGuard {
public:
    LocaleGuard(int category, const char* name)
        : category_(category), saved_(std::setlocale(category, nullptr)),
          ok_(std::setlocale(category, name) != nullptr) {}
    ~LocaleGuard() { std::setlocale(category_, saved_.c_str()); }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;
    bool ok() const { return ok_; }

private:
    int category_;
    std::string saved_;
    bool ok_;
};
