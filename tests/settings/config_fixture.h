// A temporary configuration folder for each test: XDG_CONFIG_HOME points at
// a new folder that does not exist yet (so that tests see it made), and the
// settings file's folder is in it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "privprofile.h"
#include "testseam.h"

class ConfigFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/pw-settings-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        Root = tmpl;
        ::setenv("XDG_CONFIG_HOME", (Root + "/config").c_str(), 1);
        Folder = Root + "/config/penwright";
        File = Folder + "/PENWR.INI";
    }

    void TearDown() override
    {
        PwClearFileFaultHook();
        ::unsetenv("XDG_CONFIG_HOME");
        std::error_code ec;
        std::filesystem::remove_all(Root, ec);
    }

    // Makes the settings folder and gives the file this content (bytes as given).
    void WriteFile(const std::string& text) const
    {
        std::filesystem::create_directories(Folder);
        std::ofstream(File, std::ios::binary) << text;
    }

    std::string ReadFile() const
    {
        std::ifstream in(File, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The names in the settings folder.
    std::vector<std::string> FolderNames() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Folder)) names.push_back(e.path().filename());
        return names;
    }

    // LF line ends made into the CR LF that writing gives.
    static std::string Crlf(const std::string& text)
    {
        std::string out;
        for (char c : text) {
            if (c == '\n') out += '\r';
            out += c;
        }
        return out;
    }

    std::string Root, Folder, File;
};
