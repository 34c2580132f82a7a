// script_folder.h -- scripts written to files in a folder of their own, removed with it
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include <stdlib.h>

struct ScriptFolder {
    ScriptFolder()
    {
        char pattern[] = "/tmp/zambrello-contest.XXXXXX";
        folder = mkdtemp(pattern);
    }
    ~ScriptFolder() { std::filesystem::remove_all(folder); }
    ScriptFolder(const ScriptFolder&) = delete;
    ScriptFolder& operator=(const ScriptFolder&) = delete;
    // The path of the new file.
    std::string write(const std::string& name, const std::string& text) const
    {
        std::string path = folder + "/" + name;
        FILE* file = fopen(path.c_str(), "wb");
        fwrite(text.data(), 1, text.size(), file);
        fclose(file);
        return path;
    }
    std::string folder;
};
