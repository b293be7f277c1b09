// Scratch files for the file tests: a temporary folder and file contents,
// with paths in UTF-8 on every system. On POSIX also read-only files and
// permission bits that hold for root (scratch_posix.h).
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <random>
#else
#include <cstdlib>
#endif

// A UTF-8 path as the file system library takes it: Windows would read a
// narrow string in the ANSI code page.
inline std::filesystem::path FsPath(const std::string& utf8) {
#ifdef _WIN32
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
#else
    return utf8;
#endif
}

inline std::string Utf8(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
#else
    return path.string();
#endif
}

// A fresh folder in the system's temporary folder, removed with everything
// in it.
class TempDir {
public:
#ifdef _WIN32
    static constexpr char kSeparator = '\\';
    TempDir() {
        std::error_code error;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const std::filesystem::path dir = temp / ("geocalc-" + std::to_string(random()));
            if (std::filesystem::create_directory(dir, error)) path_ = Utf8(dir);
        }
    }
#else
    static constexpr char kSeparator = '/';
    TempDir() {
        char name[] = "/tmp/geocalc-XXXXXX";
        if (::mkdtemp(name)) path_ = name;
    }
#endif
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(FsPath(path_), ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + kSeparator + name; }

private:
    std::string path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(FsPath(path), std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(FsPath(path), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline bool Exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(FsPath(path), ignored);
}

// The names in a folder, sorted; hidden ones too.
inline std::vector<std::string> FolderEntries(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(FsPath(dir), ignored))
        names.push_back(Utf8(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

#ifndef _WIN32
#include "support/scratch_posix.h"
#endif
