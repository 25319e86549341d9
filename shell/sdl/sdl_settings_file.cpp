// The settings file where the player keeps it: found before the dialog (a
// link followed to its end, whatever keeps it from being written told then),
// written whole after Start (a temporary file renamed over the old one, so a
// crash never leaves half a file), and a file that is not the game's kept
// aside under a name of its own, never lost.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/files.h"
#include "game/game.h"
#include "shell/sdl/sdl_settings.h"

namespace {

// Read far enough to tell a file too long to be ours.
constexpr size_t kReadLimit = 64 * 1024 + 1;
constexpr int kMaxLinks = 40;
// The name a file that is not the game's settings is kept under, beside it.
const char kAsideSuffix[] = ".unreadable";
constexpr int kAsideTries = 100;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file path ends at through its links, or "" with why not.
std::string FollowLinks(const std::string& path, std::string* why) {
    std::string at = path;
    for (int i = 0; i <= kMaxLinks; ++i) {
        struct stat status;
        if (lstat(at.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return at;
        char target[4096];
        const ssize_t length = readlink(at.c_str(), target, sizeof target - 1);
        if (length <= 0) {
            *why = std::string("its link cannot be read: ") + std::strerror(errno);
            return "";
        }
        target[length] = '\0';
        at = target[0] == '/' ? std::string(target) : FolderOf(at) + "/" + target;
    }
    *why = std::strerror(ELOOP);
    return "";
}

// The nearest folder of path that is there; "" for none.
std::string NearestFolder(std::string folder) {
    struct stat status;
    while (stat(folder.c_str(), &status) != 0) {
        if (errno != ENOENT || folder == "/" || folder == ".") return "";
        folder = FolderOf(folder);
    }
    return folder;
}

// Why the settings cannot be written at target, "" where they can.
std::string CannotWrite(const std::string& target, int isName) {
    const std::string folder = FolderOf(target);
    struct stat status;
    const int there = lstat(target.c_str(), &status) == 0;
    if (there && S_ISDIR(status.st_mode)) return "it is a folder";
    if (there && !S_ISREG(status.st_mode)) return "it is not a regular file";
    // A file the player made read-only (no one may write it) is kept so.
    if (there && (status.st_mode & 0222) == 0) return "it is read-only; it is left as it is";
    struct stat folderStatus;
    if (stat(folder.c_str(), &folderStatus) != 0) {
        // Only the game's own folders are made; a link's end must have its own.
        if (!isName) return "the folder " + folder + " is missing";
        const std::string nearest = NearestFolder(folder);
        if (nearest.empty() || access(nearest.c_str(), W_OK | X_OK) != 0) {
            return "the folder " + folder + " cannot be made";
        }
        return "";
    }
    if (!S_ISDIR(folderStatus.st_mode)) return FolderOf(target) + " is not a folder";
    if (access(folder.c_str(), W_OK | X_OK) != 0) return "the folder " + folder + " cannot be written";
    // In a sticky folder only the file's owner (or the folder's) may replace it.
    const uid_t me = geteuid();
    if (there && (folderStatus.st_mode & S_ISVTX) && status.st_uid != me && folderStatus.st_uid != me && me != 0) {
        return "it belongs to another user in a shared folder";
    }
    return "";
}

// A name beside target that nothing has.
std::string FreeAsideName(const std::string& target) {
    for (int i = 1; i <= kAsideTries; ++i) {
        const std::string name = target + kAsideSuffix + (i == 1 ? "" : "." + std::to_string(i));
        struct stat status;
        if (lstat(name.c_str(), &status) != 0 && errno == ENOENT) return name;
    }
    return "";
}

// Reads target whole into text: 1, or 0 with the reason; found is 0 for a missing file.
int ReadWhole(const std::string& target, std::string* text, int* found, std::string* reason) {
    uint64_t size = 0;
    FILE* file = OpenRegularFile(target.c_str(), false, &size);
    *found = file != nullptr || errno != ENOENT;
    if (!file) {
        *reason = errno ? std::strerror(errno) : "not a regular file";
        return 0;
    }
    std::string read(kReadLimit, '\0');
    const size_t got = std::fread(&read[0], 1, read.size(), file);
    const int failed = std::ferror(file);
    std::fclose(file);
    if (failed) {
        *reason = "a read failed";
        return 0;
    }
    read.resize(got);
    *text = read;
    return 1;
}

int MakeFolders(const std::string& folder) {
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at < folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        // Only the player may look into a configuration folder.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return 0;
    }
    return 1;
}

int WriteAll(int fd, const char* text, size_t length) {
    while (length > 0) {
        const ssize_t n = write(fd, text, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        text += n;
        length -= static_cast<size_t>(n);
    }
    return 1;
}

int SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    const int synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

SettingsPlace place;
std::string notice;

void Tell(const std::string& line) {
    notice = line;
    std::fprintf(stderr, "quibo: %s\n", line.c_str());
}

}  // namespace

int SettingsFilePath(char* path, size_t size) {
    // The desktop's conventions take only an absolute folder.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    int written = -1;
    if (config && config[0] == '/') {
        written = std::snprintf(path, size, "%s/quibo/settings", config);
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        written = std::snprintf(path, size, "%s/.config/quibo/settings", home);
    }
    return written > 0 && static_cast<size_t>(written) < size;
}

SettingsPlace PlaceSettings(const std::string& path) {
    SettingsPlace found;
    found.path = path;
    found.target = FollowLinks(path, &found.cannot);
    if (found.target.empty()) return found;
    found.cannot = CannotWrite(found.target, found.target == path);
    return found;
}

std::string WriteSettings(const SettingsPlace& at, const std::string& text) {
    if (!at.cannot.empty()) return at.cannot;
    const std::string folder = FolderOf(at.target);
    if (!MakeFolders(folder)) return std::strerror(errno);
    std::string temporary = at.target + ".XXXXXX";
    const int fd = mkstemp(&temporary[0]);
    if (fd < 0) return std::strerror(errno);
    // The file keeps the mode of the one it replaces, as an editor's save
    // does; one moved aside is no model.
    struct stat old;
    if (at.asidePath.empty() && stat(at.target.c_str(), &old) == 0) fchmod(fd, old.st_mode & 07777);
    const int written = WriteAll(fd, text.data(), text.size()) && fsync(fd) == 0;
    const int error = errno;
    const int closed = close(fd) == 0;
    std::string failed;
    if (!written || !closed) {
        failed = std::strerror(written ? errno : error);
    } else if (!at.asidePath.empty() &&
               renameat2(AT_FDCWD, at.target.c_str(), AT_FDCWD, at.asidePath.c_str(), RENAME_NOREPLACE) != 0 &&
               errno != ENOENT) {
        failed = "the file there cannot be kept aside as " + at.asidePath + ": " + std::strerror(errno);
    } else if (rename(temporary.c_str(), at.target.c_str()) != 0) {
        failed = std::strerror(errno);
    }
    if (!failed.empty()) {
        unlink(temporary.c_str());
        return failed;
    }
    return SyncFolder(folder) ? "" : std::string("the folder cannot be flushed: ") + std::strerror(errno);
}

void LoadSettings() {
    place = SettingsPlace{};
    notice.clear();
    char path[4096];
    if (!SettingsFilePath(path, sizeof path)) return;
    place = PlaceSettings(path);
    const std::string& name = place.path;
    std::string text;
    int found = 0;
    std::string reason;
    const int read = !place.target.empty() && ReadWhole(place.target, &text, &found, &reason);
    if (!place.cannot.empty()) {
        Tell(name + ": the dialog's choice cannot be kept there (" + place.cannot + ")");
    }
    if (!found || (!read && !place.cannot.empty())) return;
    GameState state = game;
    const SettingsReading reading = read ? ReadSettingsText(text, &state) : SettingsReading{0, 0, 0};
    if (reading.text) {
        game.resIndex = state.resIndex;
        game.bilinear = state.bilinear;
        game.fullScreen = state.fullScreen;
        place.kept = text;
        if (reading.badLines > 0) {
            const std::string more =
                reading.badLines > 1 ? " (and " + std::to_string(reading.badLines - 1) + " more)" : "";
            Tell(name + ": line " + std::to_string(reading.badLine) + more +
                 " is no setting of the game's; it is left as it is");
        }
        return;
    }
    place.asidePath = FreeAsideName(place.target);
    if (place.asidePath.empty()) {
        place.cannot = "no free name to keep the file there aside";
        Tell(name + ": not the game's settings, and the dialog's choice cannot be kept (" + place.cannot + ")");
        return;
    }
    Tell(name + ": " + (read ? std::string("not the game's settings") : "cannot read it (" + reason + ")") +
         "; the dialog starts from the defaults, and at Start the file is kept as " + place.asidePath);
}

const char* SettingsNotice() {
    return notice.c_str();
}

void SaveSettings() {
    if (place.path.empty()) {
        char path[4096];
        if (!SettingsFilePath(path, sizeof path)) return;
        place = PlaceSettings(path);
    }
    // Told before the dialog already.
    if (!place.cannot.empty()) return;
    const std::string failed = WriteSettings(place, SettingsText(game, place.kept));
    if (!failed.empty()) {
        std::fprintf(stderr, "quibo: cannot keep the settings in %s: %s\n", place.path.c_str(), failed.c_str());
        return;
    }
    // Written once: a second save starts from what is there now.
    place.kept = SettingsText(game, place.kept);
    place.asidePath.clear();
}
