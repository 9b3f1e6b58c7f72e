// Saving a file without losing its old content.
//
// The new text goes to a temporary file in the target's folder, synced and
// renamed over the target, when that keeps everything the target had: the
// user may write the target, the folder takes a new file, the target has one
// link and is not a mount point of its own, and the new file can be given
// its owner, group, mode and extended attributes (ACLs among them).
// Otherwise the target is written in place: its new length is reserved
// first, a copy of its old content is written and synced (in the target's
// folder, else in the user's cache folder), the new text is written, the
// file cut to its new length and synced, and the copy removed. When writing
// fails, the copy is written back and removed, or kept and named when that
// fails too. Where the file system cannot reserve a length (no fallocate), a
// full disk shows only while writing, and the old content is put back.
//
// Names, all made relative to the opened folder so that the folder's path
// does not count against the length limit of a path:
//   temporary file             .~pw<16 hex digits>-<6 random characters>.tmp
//   copy of the old content    .~pw<16 hex digits>-<6 random characters>.old
// The hex digits are the 64-bit FNV-1a hash of the target's name in its
// folder. A save holds a lock (flock) on its temporary file: a temporary
// file of the same target that nobody holds locked was left by a save that
// did not finish, and the next save of that target removes it (when the
// folder can be listed). Copies are never removed that way: after a crash
// while writing in place, the copy may be the only whole text.
#include "filesave.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "testseam.h"
#include "textstream.h"

namespace {

std::function<int(PwFileOp)>& FaultHook()
{
    static std::function<int(PwFileOp)> hook;
    return hook;
}

} // namespace

void PwSetFileFaultHook(std::function<int(PwFileOp)> hook) { FaultHook() = std::move(hook); }
void PwClearFileFaultHook() { FaultHook() = nullptr; }
int PwFileFault(PwFileOp op) { return FaultHook() ? FaultHook()(op) : 0; }

namespace {

constexpr std::size_t kCopyBuffer = 1u << 18;
constexpr int kMaxLinks = 40; // symbolic links followed before giving up (ELOOP)
const char kPrefix[] = ".~pw";
const char kTempExt[] = ".tmp";
const char kCopyExt[] = ".old";
constexpr std::size_t kRandomChars = 6;

// A file descriptor closed at the end of its scope.
class TFd {
public:
    explicit TFd(int fd = -1) : Fd(fd) {}
    ~TFd() { reset(); }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int get() const { return Fd; }
    explicit operator bool() const { return Fd >= 0; }
    void reset(int fd = -1)
    {
        if (Fd >= 0) ::close(Fd);
        Fd = fd;
    }
    int release() { return std::exchange(Fd, -1); }

private:
    int Fd;
};

int ErrnoOr(int fallback) { return errno ? errno : fallback; }

// Follows symbolic links from `path` to the name of the file they lead to,
// so that a link stays a link and the file it names gets the text.
int ResolveLinks(const char* path, std::string& target)
{
    target = path;
    std::vector<char> link(PATH_MAX + 1);
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
        if (hops >= kMaxLinks) return ELOOP;
        ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0) return ErrnoOr(EIO);
        if (static_cast<std::size_t>(n) == link.size()) return ENAMETOOLONG;
        std::string next(link.data(), static_cast<std::size_t>(n));
        if (next.empty()) return ENOENT;
        std::size_t slash = target.find_last_of('/');
        if (next[0] != '/' && slash != std::string::npos) next = target.substr(0, slash + 1) + next;
        target = std::move(next);
    }
}

// The folder, opened for the names made in it; one the user may search but
// not read is opened for paths only (no listing, no sync).
int OpenFolder(const std::string& folder, int& error)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) error = ErrnoOr(EIO);
    return fd;
}

void SyncFolder(int dir)
{
    if (dir >= 0) ::fsync(dir); // fails harmlessly on a folder opened for paths only
}

int SyncFile(int fd)
{
    if (int e = PwFileFault(PwFileOp::Sync)) return e;
    return ::fsync(fd) == 0 ? 0 : ErrnoOr(EIO);
}

// Closes a written file and reports what the close reports: a network file
// system reports late write errors there.
int CloseWritten(int fd)
{
    int e = PwFileFault(PwFileOp::Close);
    if (::close(fd) != 0 && errno != EINTR && !e) e = ErrnoOr(EIO);
    return e;
}

// The start of every name a save of `base` makes: prefix, hash, '-'.
std::string NameTag(const std::string& base)
{
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : base) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return std::string(kPrefix) + hex + "-";
}

// Creates a new file named `tag`, random characters and `ext` in the folder.
int CreateUnique(int dir, const std::string& tag, const char* ext, mode_t mode, std::string& name, int& error)
{
    static const char chars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int tries = 0; tries < 100; ++tries) {
        name = tag;
        for (std::size_t i = 0; i < kRandomChars; ++i) name += chars[random() % (sizeof chars - 1)];
        name += ext;
        int fd = ::openat(dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            error = ErrnoOr(EIO);
            return -1;
        }
    }
    error = EEXIST;
    return -1;
}

// Removes the temporary files of earlier saves of the same target that no
// save holds locked any more.
void RemoveLeftovers(int dir, const std::string& tag)
{
    int listFd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* list = ::fdopendir(listFd);
    if (!list) {
        ::close(listFd);
        return;
    }
    const std::size_t size = tag.size() + kRandomChars + std::strlen(kTempExt);
    std::vector<std::string> found;
    while (const dirent* e = ::readdir(list)) {
        std::string n = e->d_name;
        if (n.size() == size && n.compare(0, tag.size(), tag) == 0 &&
            n.compare(size - std::strlen(kTempExt), std::string::npos, kTempExt) == 0)
            found.push_back(n);
    }
    ::closedir(list);
    for (const std::string& n : found) {
        TFd fd(::openat(dir, n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st;
        if (fd && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dir, n.c_str(), 0);
    }
}

// ---- extended attributes (ACLs are kept in them)
bool XattrNames(int fd, std::vector<std::string>& names)
{
    names.clear();
    for (;;) {
        ssize_t n = ::flistxattr(fd, nullptr, 0);
        if (n < 0) return errno == ENOTSUP; // a file system without them
        std::vector<char> buf(static_cast<std::size_t>(n) + 1, 0);
        ssize_t got = ::flistxattr(fd, buf.data(), static_cast<std::size_t>(n));
        if (got < 0) {
            if (errno == ERANGE) continue; // grew meanwhile
            return false;
        }
        for (ssize_t i = 0; i < got;) {
            std::string name(buf.data() + i);
            i += static_cast<ssize_t>(name.size()) + 1;
            if (!name.empty()) names.push_back(name);
        }
        return true;
    }
}

bool XattrValue(int fd, const std::string& name, std::string& value)
{
    for (;;) {
        ssize_t n = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (n < 0) return false;
        value.assign(static_cast<std::size_t>(n), '\0');
        ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got < 0) {
            if (errno == ERANGE) continue;
            return false;
        }
        value.resize(static_cast<std::size_t>(got));
        return true;
    }
}

// Gives `to` the extended attributes of `from`, and no others (a folder's
// default ACL gives a new file one that the old file may not have had).
bool CopyXattrs(int from, int to)
{
    std::vector<std::string> want, have;
    if (!XattrNames(from, want) || !XattrNames(to, have)) return false;
    for (const std::string& name : want) {
        std::string value, now;
        if (!XattrValue(from, name, value)) return false;
        if (XattrValue(to, name, now) && now == value) continue; // a label the system gave already
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) return false;
    }
    for (const std::string& name : have)
        if (std::find(want.begin(), want.end(), name) == want.end() && ::fremovexattr(to, name.c_str()) != 0)
            return false;
    return true;
}

// Sets the old file's mode on the new one and checks owner, group and mode:
// writing clears set-id bits, and the system drops a set-group-id bit the
// user may not set.
bool HasOwnerAndMode(int fd, const struct stat& old)
{
    if (::fchmod(fd, old.st_mode & 07777) != 0) return false;
    struct stat now;
    return ::fstat(fd, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
           (now.st_mode & 07777) == (old.st_mode & 07777);
}

// Gives the new file the old one's owner, group, attributes and mode; false
// when it cannot have them all.
bool GiveMetadata(int fd, int oldFd, const struct stat& old)
{
    struct stat now;
    if (::fstat(fd, &now) != 0) return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    return CopyXattrs(oldFd, fd) && HasOwnerAndMode(fd, old);
}

// The file is the root of a mount of its own (a bind-mounted single file),
// which no rename can replace.
bool IsMountRoot(int fd, int dir)
{
    struct statx sx;
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS, &sx) == 0 && (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT))
        return (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    struct stat f, d;
    return ::fstat(fd, &f) == 0 && ::fstat(dir, &d) == 0 && f.st_dev != d.st_dev;
}

// Writes the text through the prepared stream buffer from the descriptor's
// offset; `end` gets the offset after it. 0, or the error.
int WriteText(TextFileBuf& buf, int fd, std::ios_base::openmode mode, const std::function<bool(std::ostream&)>& write,
              off_t* end)
{
    if (!buf.attach(fd, mode)) return EBADF;
    bool ok = false;
    int thrown = 0;
    {
        std::ostream out(&buf);
        try {
            ok = write(out) && out.good();
        } catch (const std::bad_alloc&) {
            thrown = ENOMEM;
        } catch (...) {
            thrown = EIO;
        }
    }
    bool flushed = buf.close() != nullptr;
    if (!ok || !flushed) return buf.error() ? buf.error() : thrown ? thrown : EIO;
    if (end && (*end = ::lseek(fd, 0, SEEK_CUR)) < 0) return ErrnoOr(EIO);
    return 0;
}

// Copies `size` bytes from the start of one file to the start of another;
// `size` becomes what was there to copy.
int CopyBytes(int from, int to, off_t& size, char* buf, PwFileOp op)
{
    off_t at = 0;
    while (at < size) {
        std::size_t want = static_cast<std::size_t>(std::min<off_t>(size - at, static_cast<off_t>(kCopyBuffer)));
        ssize_t n = ::pread(from, buf, want, at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return ErrnoOr(EIO);
        }
        if (n == 0) break; // shorter than it was
        for (ssize_t done = 0; done < n;) {
            if (int e = PwFileFault(op)) return e;
            ssize_t put = ::pwrite(to, buf + done, static_cast<std::size_t>(n - done), at + done);
            if (put < 0) {
                if (errno == EINTR) continue;
                return ErrnoOr(EIO);
            }
            done += put;
        }
        at += n;
    }
    size = at;
    return 0;
}

// The user's cache folder for copies of old content ($XDG_CACHE_HOME, else
// ~/.cache, and in it penwright), made when missing.
int OpenCacheFolder(std::string& path, int& error)
{
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/') {
        path = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') {
            const passwd* pw = ::getpwuid(::geteuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        if (!home) {
            error = ENOENT;
            return -1;
        }
        path = std::string(home) + "/.cache";
    }
    ::mkdir(path.c_str(), 0700);
    path += "/penwright";
    ::mkdir(path.c_str(), 0700);
    return OpenFolder(path, error);
}

// The copy of a file's old content kept while the file is written in place.
struct TCopy {
    TFd Dir; // the cache folder's, when the copy is there
    int DirFd = -1;
    TFd Fd;
    std::string Name;
    std::string Path;
    off_t Size = 0;

    void Remove()
    {
        Fd.reset();
        ::unlinkat(DirFd, Name.c_str(), 0);
        SyncFolder(DirFd);
    }
};

// Makes the copy: in the target's folder, else in the user's cache folder;
// written and synced. 0, or the error (and no copy is left).
int MakeCopy(int dir, const std::string& folder, const std::string& tag, int fd, off_t size, char* buf, TCopy& copy)
{
    int error = 0;
    copy.DirFd = dir;
    copy.Fd.reset(CreateUnique(dir, tag, kCopyExt, 0600, copy.Name, error));
    if (copy.Fd) {
        copy.Path = folder + "/" + copy.Name;
    } else {
        std::string cache;
        copy.Dir.reset(OpenCacheFolder(cache, error));
        if (!copy.Dir) return error;
        copy.DirFd = copy.Dir.get();
        copy.Fd.reset(CreateUnique(copy.DirFd, tag, kCopyExt, 0600, copy.Name, error));
        if (!copy.Fd) return error;
        copy.Path = cache + "/" + copy.Name;
    }
    copy.Size = size;
    int e = CopyBytes(fd, copy.Fd.get(), copy.Size, buf, PwFileOp::CopyOld);
    if (!e) e = SyncFile(copy.Fd.get());
    if (e) {
        copy.Remove();
        return e;
    }
    SyncFolder(copy.DirFd);
    return 0;
}

// Writes the old content back from the copy. 0, or the error.
int PutBack(int fd, TCopy& copy, char* buf)
{
    off_t size = copy.Size;
    int e = CopyBytes(copy.Fd.get(), fd, size, buf, PwFileOp::PutBack);
    if (!e && size != copy.Size) e = EIO;
    if (!e && ::ftruncate(fd, copy.Size) != 0) e = ErrnoOr(EIO);
    if (!e) e = SyncFile(fd);
    return e;
}

enum class TRoute { Done, Refused, InPlace };

struct TSave {
    int Dir;
    std::string Folder, Base, Tag;
    unsigned long long Length;
    TextFileBuf& Buf;
    char* CopyBuf;
    const std::function<bool(std::ostream&)>& Write;
    PwSaveResult& Result;
    std::ios_base::openmode Mode;

    TRoute ByRename(const struct stat* old, int oldFd);
    TRoute WriteInPlace();
};

// A new file in the folder, renamed over the target; `old` is the target's
// status when it exists.
TRoute TSave::ByRename(const struct stat* old, int oldFd)
{
    std::string temp;
    int error = 0;
    TFd fd(CreateUnique(Dir, Tag, kTempExt, old ? 0600 : 0666, temp, error));
    if (!fd) {
        if (old) return TRoute::InPlace; // the folder takes no new file
        Result.Error = error;
        return TRoute::Refused;
    }
    ::flock(fd.get(), LOCK_EX | LOCK_NB);
    auto drop = [&] {
        fd.reset();
        ::unlinkat(Dir, temp.c_str(), 0);
    };
    if (old && !GiveMetadata(fd.get(), oldFd, *old)) {
        drop();
        return TRoute::InPlace;
    }
    int e = WriteText(Buf, fd.get(), Mode, Write, nullptr);
    if (!e && old && !HasOwnerAndMode(fd.get(), *old)) {
        drop();
        return TRoute::InPlace;
    }
    if (!e) e = SyncFile(fd.get());
    TFd lock(e ? -1 : ::dup(fd.get())); // holds the lock past the close
    if (!e) e = CloseWritten(fd.release());
    if (!e) e = PwFileFault(PwFileOp::Rename);
    if (!e && ::renameat(Dir, temp.c_str(), Dir, Base.c_str()) != 0) e = ErrnoOr(EIO);
    if (e) {
        lock.reset();
        drop();
        if (e == EBUSY && old) return TRoute::InPlace; // a mount point after all
        Result.Error = e;
        return TRoute::Refused;
    }
    SyncFolder(Dir);
    return TRoute::Done;
}

// The target itself rewritten, its old content kept in a copy meanwhile.
TRoute TSave::WriteInPlace()
{
    TFd fd(::openat(Dir, Base.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st;
    if (!fd || ::fstat(fd.get(), &st) != 0) {
        Result.Error = ErrnoOr(EIO); // a file the user may write but not read keeps no copy
        return TRoute::Refused;
    }
    if (!S_ISREG(st.st_mode)) {
        Result.Error = PW_SAVE_NOT_REGULAR;
        return TRoute::Refused;
    }
    // The new length first, so that a full disk shows before the file is
    // touched; blocks past the end, the file's size unchanged.
    if (Length > 0) {
        int e = PwFileFault(PwFileOp::Reserve);
        if (!e && ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(Length)) != 0) e = ErrnoOr(EIO);
        if (e && e != EOPNOTSUPP && e != ENOSYS) {
            Result.Error = e;
            return TRoute::Refused;
        }
    }
    TCopy copy;
    if (int e = MakeCopy(Dir, Folder, Tag, fd.get(), st.st_size, CopyBuf, copy)) {
        Result.Error = e;
        return TRoute::Refused;
    }
    off_t end = 0;
    int e = ::lseek(fd.get(), 0, SEEK_SET) < 0 ? ErrnoOr(EIO) : 0;
    if (!e) e = WriteText(Buf, fd.get(), Mode, Write, &end);
    if (!e && ::ftruncate(fd.get(), end) != 0) e = ErrnoOr(EIO);
    if (!e) e = SyncFile(fd.get());
    if (!e) {
        int dup = ::dup(fd.get()); // its close reports what closing the file would
        if (dup >= 0) e = CloseWritten(dup);
    }
    if (!e) {
        copy.Remove();
        return TRoute::Done;
    }
    Result.Error = e;
    Result.InPlace = true;
    Result.PutBackError = PutBack(fd.get(), copy, CopyBuf);
    if (Result.PutBackError)
        Result.Copy = copy.Path;
    else
        copy.Remove();
    return TRoute::Refused;
}

} // namespace

PwSaveResult PwSaveFile(const char* path, unsigned long long length, const std::function<bool(std::ostream&)>& write,
                        bool binary)
{
    PwSaveResult result;
    // The memory first: a save that cannot have it makes no file.
    TextFileBuf buf;
    std::unique_ptr<char[]> copyBuf(new (std::nothrow) char[kCopyBuffer]);
    if (!copyBuf || !buf.prepare(TextFileBuf::kDefaultBufferSize)) {
        result.Error = ENOMEM;
        return result;
    }
    std::string target;
    if ((result.Error = ResolveLinks(path, target))) return result;
    std::size_t slash = target.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash ? slash : 1);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.empty()) base = "."; // a name ending in '/' names a folder

    TFd dir(OpenFolder(folder, result.Error));
    if (!dir) return result;
    struct stat st;
    bool exists = ::fstatat(dir.get(), base.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) {
        result.Error = ErrnoOr(EIO);
        return result;
    }
    if (exists && (S_ISDIR(st.st_mode) || !S_ISREG(st.st_mode))) {
        result.Error = S_ISDIR(st.st_mode) ? EISDIR : PW_SAVE_NOT_REGULAR; // never a device or FIFO replaced
        return result;
    }
    // Whether the user may write the file, as the system decides for this
    // user (mode, ACLs, a read-only mount), whatever the folder allows.
    TFd old;
    if (exists) {
        old.reset(::openat(dir.get(), base.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!old || ::fstat(old.get(), &st) != 0) {
            result.Error = ErrnoOr(EIO);
            return result;
        }
    }
    TSave save{dir.get(), folder, base, NameTag(base), length, buf, copyBuf.get(), write, result,
               binary ? std::ios_base::out | std::ios_base::binary : std::ios_base::out};
    RemoveLeftovers(dir.get(), save.Tag);
    TRoute route = TRoute::InPlace;
    if (!exists || (st.st_nlink == 1 && !IsMountRoot(old.get(), dir.get())))
        route = save.ByRename(exists ? &st : nullptr, old.get());
    if (route == TRoute::InPlace) save.WriteInPlace();
    return result;
}
