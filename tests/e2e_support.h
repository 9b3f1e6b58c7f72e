// Shared helpers of the end to end tests: the built editor run by a shell
// script on a fresh virtual X display (xvfb-run) in a scratch folder, and
// the files the script leaves there read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include <unistd.h>

namespace e2e {

namespace fs = std::filesystem;

inline bool Have(const char* tool)
{
    const std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// The first of the tools that is not installed, or nullptr when all are.
inline const char* MissingTool(std::initializer_list<const char*> tools)
{
    for (const char* tool : tools)
        if (!Have(tool))
            return tool;
    return nullptr;
}

inline std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A scratch folder penwright-e2e-NAME-PID, emptied on creation and removed
// afterwards unless the test failed (so a failure can be looked into).
struct XSession {
    fs::path Dir;

    explicit XSession(const std::string& name)
        : Dir(fs::temp_directory_path() /
              ("penwright-e2e-" + name + "-" + std::to_string(getpid())))
    {
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    ~XSession()
    {
        if (!::testing::Test::HasFailure())
            fs::remove_all(Dir);
    }
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Writes the script and runs it with `shell` on a fresh virtual display,
    // within `timeoutSeconds` when that is not 0. The script starts in Dir
    // with PENWRIGHT set to the built editor and the configuration folders
    // (XDG_CONFIG_HOME, XDG_DATA_HOME) inside Dir. True when the run exited
    // with 0.
    bool Run(const std::string& script, const char* shell = "sh", int timeoutSeconds = 0) const
    {
        const fs::path file = Dir / "session.sh";
        {
            std::ofstream s(file);
            // The program's settings, registry and desktop files stay in
            // the session's folder.
            s << "cd '" << Dir.string() << "'\n"
              << "export XDG_CONFIG_HOME='" << (Dir / "config").string() << "'\n"
              << "export XDG_DATA_HOME='" << (Dir / "data").string() << "'\n"
              << "PENWRIGHT='" PENWRIGHT_BINARY_DIR "/penwright'\n"
              << script;
        }
        std::string cmd;
        if (timeoutSeconds > 0)
            cmd = "timeout " + std::to_string(timeoutSeconds) + " ";
        // Sessions run side by side (ctest -j): each looks for a free display
        // from its own number on, so two do not race for the same one.
        const int from = 100 + int(getpid() % 400) * 4;
        cmd += "xvfb-run -a -n " + std::to_string(from) + " -s '-screen 0 1024x768x24' " + std::string(shell) +
               " '" + file.string() + "'";
        return std::system(cmd.c_str()) == 0;
    }

    // A file the session left in Dir; empty when there is none.
    std::string Out(const std::string& name) const { return ReadFile(Dir / name); }
};

} // namespace e2e
