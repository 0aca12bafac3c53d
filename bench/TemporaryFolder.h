#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// A folder of our own under the system's temporary folder, removed with its content when the
// object goes. `prefix` starts the folder's name; ok() is false when it could not be made.
class TemporaryFolder {
  public:
    explicit TemporaryFolder(const std::string& prefix) {
        std::error_code error;
        std::string pattern =
            (std::filesystem::temp_directory_path(error) / (prefix + "-XXXXXX")).string();
        if (error) return;
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()) != nullptr) folder = name.data();
    }
    ~TemporaryFolder() {
        if (folder.empty()) return;
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool ok() const { return !folder.empty(); }
    const std::string& path() const { return folder; }
    std::string file(const std::string& name) const { return folder + "/" + name; }

  private:
    std::string folder;
};
