#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestPlatform.h"

// Small OBJ files and temporary folders for the node's tests.

// A strip of `triangles` triangles (at least 1) with texture coordinates and normals at every
// corner; its triangle count tells which file a mesh came from.
inline std::string stripObj(int triangles) {
    std::string text = "# strip\n";
    const int vertices = triangles + 2;
    for (int i = 0; i < vertices; ++i) {
        text += "v " + std::to_string(i / 2) + " " + std::to_string(i % 2) + " 0\n";
        text += "vt " + std::to_string(static_cast<double>(i / 2) / (vertices / 2 + 1)) + " " +
                std::to_string(i % 2) + "\n";
        text += "vn 0 0 1\n";
    }
    for (int t = 0; t < triangles; ++t) {
        // Alternate the corner order so that every triangle faces the same way.
        const int a = (t % 2 == 0 ? t : t + 1) + 1, b = (t % 2 == 0 ? t + 1 : t) + 1, c = t + 3;
        text += "f " + std::to_string(a) + "/" + std::to_string(a) + "/" + std::to_string(a) + " " +
                std::to_string(b) + "/" + std::to_string(b) + "/" + std::to_string(b) + " " +
                std::to_string(c) + "/" + std::to_string(c) + "/" + std::to_string(c) + "\n";
    }
    return text;
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    ASSERT_TRUE(out.good()) << path;
}

// A fresh folder that is removed again with the object. Its path holds none of the padding
// characters the tests use, so that only the file name is cut.
class TempFolder {
  public:
    TempFolder() {
        std::string base = ::testing::TempDir();
#ifndef _WIN32
        if (base.find_first_of("_#") != std::string::npos) base = "/tmp/";
#endif
        std::string made = testplatform::makeFolder(base, "quorlin");
        if (!made.empty()) path_ = made + "/";
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    // The folder, ending in "/".
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

  private:
    std::string path_;
};
