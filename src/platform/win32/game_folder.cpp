/*
 * Picks the folder the game plays in and makes it the current one, so that relative paths opened
 * later resolve there. The executable's own folder wins when it lies outside Program Files and a
 * probe file can be made in it; otherwise a folder in the local application data is created,
 * filled with the player's files and entered. The shared state is the shipped folder: left empty
 * in the first case, it makes shippedFilePath a second place to look in the other. enterGameFolder
 * therefore has to run before files are opened by relative path.
 */
#include "platform/win32/game_folder.h"

#include <windows.h>
// The shell's header needs the definitions of windows.h before it.
#include <shlobj.h>

#include <cstdio>
#include <cwctype>

#include "platform/win32/win32.h"

namespace {
// The files each player keeps a copy of: the settings they edit and the
// totals the game writes. A new such file is one more row.
const wchar_t* const PLAYER_FILES[] = {
    L"Video.ini",
    L"Scores.ini",
    L"Options.ini",
};

std::wstring shippedFolder;

// Works on the text alone: "C:/Games/" becomes "c:\games", while ".." and short names stay
// unresolved. A lone "\" is kept, so a root does not turn into an empty path.
std::wstring normalised(const std::wstring& path) {
    std::wstring result;
    for (wchar_t c : path) result += c == L'/' ? L'\\' : static_cast<wchar_t>(std::towlower(c));
    while (result.size() > 1 && result.back() == L'\\') result.pop_back();
    return result;
}

std::wstring widened(const char* text) {
    // With -1 as the input length the count includes the closing null: "ab" gives 3, hence a
    // string of 2.
    int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(length - 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    return wide;
}

// "C:name" counts as not relative too, since a drive letter cannot follow another folder in a
// path.
bool isRelative(const std::wstring& path) {
    if (path.empty() || path[0] == L'\\' || path[0] == L'/') return false;
    return !(path.size() >= 2 && path[1] == L':');
}

bool isPlayerFile(const std::wstring& path) {
    std::wstring name = normalised(path);
    if (name.rfind(L".\\", 0) == 0) name.erase(0, 2);
    for (const wchar_t* file : PLAYER_FILES) {
        if (name == normalised(file)) return true;
    }
    return false;
}

// A folder of that name counts as well, and any failure to read the attributes counts as absence.
bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring knownFolder(REFKNOWNFOLDERID id, DWORD flags) {
    PWSTR path = nullptr;
    std::wstring result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, flags, nullptr, &path))) result = path;
    // The shell wants this freed even after a failed call; a null pointer is accepted.
    CoTaskMemFree(path);
    return result;
}

std::wstring programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return std::wstring();
        // A path that was cut short returns the full buffer size, so only a smaller length is
        // complete. Otherwise the buffer doubles, 260 to 520 and so on, and the call is repeated.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// Program Files is the administrator's even when this process could write
// it (elevated, or Wine as root): an installed game always keeps the
// player's files in the player's profile.
bool isInProgramFiles(const std::wstring& folder) {
    for (REFKNOWNFOLDERID id : {FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86}) {
        std::wstring programFiles = knownFolder(id, 0);
        if (!programFiles.empty() && isInsideFolder(folder, programFiles)) return true;
    }
    return false;
}

std::wstring playerFolder() {
    std::wstring local = knownFolder(FOLDERID_LocalAppData, KF_FLAG_CREATE);
    if (local.empty()) {
        wchar_t buffer[MAX_PATH];
        DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", buffer, MAX_PATH);
        // A length of MAX_PATH or more is the size needed, and the buffer then holds no usable
        // value.
        if (length == 0 || length >= MAX_PATH) return std::wstring();
        local = buffer;
    }
    return local + L"\\Quorvex";
}

// UTF-8 is only for the messages on standard error; files are opened by their wide names.
std::string narrowed(const std::wstring& text) {
    int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return std::string();
    std::string result(length - 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, result.data(), length, nullptr, nullptr);
    return result;
}
}  // namespace

bool canWriteFolder(const std::wstring& folder) {
    std::wstring probe =
        folder + L"\\.quorvex-write-test-" + std::to_wstring(GetCurrentProcessId());
    // Making a file tests the real permissions, which attributes alone do not show. Closing the
    // handle deletes it, and the process id keeps two running games off each other's probe.
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

bool isInsideFolder(const std::wstring& path, const std::wstring& folder) {
    std::wstring inner = normalised(path);
    std::wstring outer = normalised(folder);
    if (outer.empty() || inner.compare(0, outer.size(), outer) != 0) return false;
    // The match must end at a folder boundary: "c:\games2" begins with "c:\games", but its next
    // character is "2", so it is outside.
    return inner.size() == outer.size() || inner[outer.size()] == L'\\' || outer.back() == L'\\';
}

void copyPlayerFiles(const std::wstring& program, const std::wstring& player) {
    for (const wchar_t* name : PLAYER_FILES) {
        std::wstring target = player + L"\\" + name;
        std::wstring shipped = program + L"\\" + name;
        if (exists(target) || !exists(shipped)) continue;
        // Being in the target's folder makes the final move a plain rename, and the process id
        // separates two games starting together.
        std::wstring temporary = target + L"." + std::to_wstring(GetCurrentProcessId()) + L".new";
        bool copied = CopyFileW(shipped.c_str(), temporary.c_str(), FALSE) != 0;
        if (copied) {
            // A read-only medium's files come marked read-only; the player's are to be written.
            DWORD attributes = GetFileAttributesW(temporary.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
                SetFileAttributesW(temporary.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
            }
            // No REPLACE_EXISTING: a file the player made in the meantime stays.
            copied = MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
        }
        if (!copied) {
            DeleteFileW(temporary.c_str());
            // When the target exists by now, someone else made it and the player has a file, so
            // nothing is reported.
            if (!exists(target)) {
                std::fprintf(stderr, "Quorvex: cannot copy %s into %s\n", narrowed(name).c_str(),
                             narrowed(player).c_str());
            }
        }
    }
}

void setShippedFolder(const std::wstring& folder) {
    shippedFolder = folder;
}

std::wstring shippedFilePath(const char* path) {
    if (shippedFolder.empty()) return std::wstring();
    std::wstring wide = widened(path);
    // A missing player's file must stay missing here, or the readers would silently take the
    // shipped settings or totals instead.
    if (!isRelative(wide) || isPlayerFile(wide)) return std::wstring();
    return shippedFolder + L"\\" + wide;
}

GameFolders enterGameFolder() {
    GameFolders folders;
    folders.program = programFolder();
    if (folders.program.empty()) return folders;  // stays where it was started
    if (!isInProgramFiles(folders.program) && canWriteFolder(folders.program)) {
        SetCurrentDirectoryW(folders.program.c_str());
        setShippedFolder(std::wstring());
        return folders;
    }
    std::wstring player = playerFolder();
    // The result is ignored because the folder usually exists already; the write test below
    // decides.
    if (!player.empty()) CreateDirectoryW(player.c_str(), nullptr);
    if (player.empty() || !canWriteFolder(player)) {
        std::fprintf(stderr, "Quorvex: cannot create or write the game folder %s; playing in %s\n",
                     player.empty() ? "%LOCALAPPDATA%\\Quorvex" : narrowed(player).c_str(),
                     narrowed(folders.program).c_str());
        SetCurrentDirectoryW(folders.program.c_str());
        // The current folder already holds the shipped files, so no second place is needed.
        setShippedFolder(std::wstring());
        return folders;
    }
    // Done before the player's folder is entered, so its files are in place when the first reader
    // looks.
    copyPlayerFiles(folders.program, player);
    SetCurrentDirectoryW(player.c_str());
    setShippedFolder(folders.program);
    folders.player = player;
    return folders;
}
