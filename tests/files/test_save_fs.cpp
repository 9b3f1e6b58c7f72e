// Saving as the users who meet each case (other users' files, foreign
// groups, second links, attributes and ACLs, folders one cannot write, sticky
// folders, bind mounts, long names), and the old file kept byte for byte
// whenever a save fails: write, sync, close and rename faults, a missing
// write buffer, a failing copy of the old content, a full disk, a read-only
// mount, link loops; a killed save's temporary file removed by the next save.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <grp.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <tuple>

#include "fixture.h"

namespace {

constexpr uid_t kMe = 65534; // nobody
constexpr gid_t kMyGroup = 65534;
constexpr uid_t kOther = 4321; // another user, and a group the first is not in
constexpr gid_t kOtherGroup = 4321;

// For the rest of the scope the process acts as another user: that user's
// effective ids and no supplementary groups, as that user's own program has.
class AsUser {
public:
    AsUser(uid_t uid, gid_t gid)
    {
        int n = getgroups(0, nullptr);
        Groups.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        if (n > 0) getgroups(n, Groups.data());
        Ok = setgroups(0, nullptr) == 0 && setegid(gid) == 0 && seteuid(uid) == 0;
    }
    ~AsUser()
    {
        if (seteuid(0) != 0 || setegid(0) != 0 || setgroups(Groups.size(), Groups.data()) != 0) std::abort();
    }
    bool Ok;

private:
    std::vector<gid_t> Groups;
};

// A POSIX ACL in the kernel's extended-attribute form: (tag, permissions, id).
enum : uint16_t { kUserObj = 1, kUser = 2, kGroupObj = 4, kMask = 0x10, kOtherEntry = 0x20 };
constexpr uint32_t kNoId = 0xFFFFFFFFu;
std::string Acl(std::initializer_list<std::tuple<uint16_t, uint16_t, uint32_t>> entries)
{
    std::string s;
    auto put = [&](const void* p, std::size_t n) { s.append(static_cast<const char*>(p), n); };
    uint32_t version = 2;
    put(&version, 4);
    for (auto [tag, perm, id] : entries) {
        put(&tag, 2);
        put(&perm, 2);
        put(&id, 4);
    }
    return s;
}

// The value of an extended attribute, or "<none>".
std::string Xattr(const std::string& path, const char* name)
{
    char buf[1024];
    ssize_t n = getxattr(path.c_str(), name, buf, sizeof buf);
    return n < 0 ? std::string("<none>") : std::string(buf, static_cast<std::size_t>(n));
}

struct stat StatOf(const std::string& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st;
}

// A document of `lines` numbered lines, as lines and as the file's bytes.
std::vector<std::string> Numbered(int lines, const std::string& what)
{
    std::vector<std::string> v;
    for (int i = 0; i < lines; ++i) v.push_back(what + " line number " + std::to_string(i) + "\n");
    return v;
}
std::string OnDisk(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines) s += l.substr(0, l.size() - 1) + "\r\n";
    return s;
}

// The file holds exactly `bytes` (a short message when not: the texts are long).
::testing::AssertionResult Holds(const std::string& path, const std::string& bytes)
{
    std::ifstream f(path, std::ios::binary);
    std::string got((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (got == bytes) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < got.size() && at < bytes.size() && got[at] == bytes[at]) ++at;
    return ::testing::AssertionFailure() << path << ": " << got.size() << " bytes, expected " << bytes.size()
                                         << ", first difference at " << at;
}

const std::string kLeft = "The file on disk was left as it was.";
const std::string kPutBack = "its old content has been put back";
const std::string kCopyIn = "A copy of the old content is in:\n";

class SaveFsTest : public FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        ASSERT_EQ(chmod(Dir.c_str(), 0755), 0);
        Cache = Path("cache");
        ASSERT_EQ(mkdir(Cache.c_str(), 0700), 0);
        if (geteuid() == 0) {
            ASSERT_EQ(chown(Cache.c_str(), kMe, kMyGroup), 0);
        }
        setenv("XDG_CACHE_HOME", Cache.c_str(), 1);
    }
    void TearDown() override
    {
        PwClearFileFaultHook();
        unsetenv("XDG_CACHE_HOME");
        FilesTest::TearDown();
    }
    static bool Root() { return geteuid() == 0; }

    // A folder of the given owner and mode.
    std::string Folder(const std::string& name, uid_t owner, gid_t group, mode_t mode)
    {
        std::string p = Path(name);
        EXPECT_EQ(mkdir(p.c_str(), 0700), 0);
        EXPECT_EQ(chown(p.c_str(), owner, group), 0);
        EXPECT_EQ(chmod(p.c_str(), mode), 0);
        return p;
    }
    static void Make(const std::string& path, const std::string& bytes, uid_t owner, gid_t group, mode_t mode)
    {
        WriteFile(path, bytes);
        EXPECT_EQ(chown(path.c_str(), owner, group), 0);
        EXPECT_EQ(chmod(path.c_str(), mode), 0);
    }
    // The regular files under the user's cache folder.
    std::string CachedFiles() const
    {
        std::string out;
        FILE* f = popen(("find '" + Cache + "' -type f").c_str(), "r");
        char buf[512];
        while (fgets(buf, sizeof buf, f)) out += buf;
        pclose(f);
        return out;
    }
    // Saves the document under `name` and gives the text of the one box
    // shown ("" when none was).
    std::string SaveAs(const std::string& name)
    {
        PwClearMessageBoxCalls();
        W->Modified = true;
        W->Save(name.c_str());
        if (PwMessageBoxCalls().empty()) return "";
        EXPECT_EQ(PwMessageBoxCalls().size(), 1u);
        return PwMessageBoxCalls()[0].Text;
    }

    std::string Cache;
};

const std::string kOld = "old line one\r\nold line two\r\n";

// Each case as the user who meets it: saved with owner, group, mode and every
// name kept, or refused with the file untouched; nothing left in the folder.
TEST_F(SaveFsTest, EachCaseAsTheUserWhoMeetsIt)
{
    if (!Root()) GTEST_SKIP() << "needs root to make other users' files and to act as another user";
    struct Case {
        const char* what;
        uid_t folderOwner;
        mode_t folderMode;
        uid_t owner;
        gid_t group;
        mode_t mode;
        bool secondLink;
        bool throughLink; // saved under a symbolic link to the file
        int refused;      // 0: saved; else the reason
    };
    const Case cases[] = {
        {"my own file in my folder", kMe, 0755, kMe, kMyGroup, 0640, false, false, 0},
        {"another user's 0644 file in my folder", kMe, 0755, kOther, kOtherGroup, 0644, false, false, EACCES},
        {"my read-only file in my folder", kMe, 0755, kMe, kMyGroup, 0444, false, false, EACCES},
        {"another user's 0666 file in my folder", kMe, 0755, kOther, kOtherGroup, 0666, false, false, 0},
        {"my file of a foreign group", kMe, 0755, kMe, kOtherGroup, 0664, false, false, 0},
        {"my file with a second link", kMe, 0755, kMe, kMyGroup, 0640, true, false, 0},
        {"my file in a folder I cannot write", kMe, 0555, kMe, kMyGroup, 0644, false, false, 0},
        {"a link to my file in a folder I cannot write", kMe, 0555, kMe, kMyGroup, 0600, false, true, 0},
        {"another user's 0666 file in a sticky folder", 0, 01777, kOther, kOtherGroup, 0666, false, false, 0},
        {"another user's 0666 file with a second link in a sticky folder", 0, 01777, kOther, kOtherGroup, 0666, true,
         false, 0},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string folder = Folder("c" + std::to_string(i), 0, 0, 0755);
        std::string file = folder + "/doc.txt";
        Make(file, kOld, c.owner, c.group, c.mode);
        if (c.secondLink) {
            ASSERT_EQ(link(file.c_str(), (folder + "/second.txt").c_str()), 0);
        }
        ASSERT_EQ(chown(folder.c_str(), c.folderOwner, c.folderOwner ? kMyGroup : 0), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
        std::string name = file;
        if (c.throughLink) {
            name = Path("link" + std::to_string(i));
            ASSERT_EQ(symlink(file.c_str(), name.c_str()), 0);
        }
        ++i;
        std::string before = Listing(folder);
        struct stat old = StatOf(file);

        std::string box;
        {
            AsUser me(kMe, kMyGroup);
            ASSERT_TRUE(me.Ok);
            SetText({"new text\n"});
            box = SaveAs(name);
        }
        struct stat now = StatOf(file);
        EXPECT_EQ(now.st_uid, old.st_uid);
        EXPECT_EQ(now.st_gid, old.st_gid);
        EXPECT_EQ(now.st_mode, old.st_mode);
        EXPECT_EQ(Listing(folder), before);
        EXPECT_EQ(CachedFiles(), "");
        if (c.throughLink) {
            struct stat lst;
            ASSERT_EQ(lstat(name.c_str(), &lst), 0);
            EXPECT_TRUE(S_ISLNK(lst.st_mode));
        }
        if (c.refused) {
            EXPECT_EQ(box.rfind("Could not save " + name + ":\n" + strerror(c.refused), 0), 0u) << box;
            EXPECT_NE(box.find(kLeft), std::string::npos) << box;
            EXPECT_TRUE(W->Modified);
            EXPECT_EQ(ReadFile(file), kOld);
        } else {
            EXPECT_EQ(box, "");
            EXPECT_FALSE(W->Modified);
            EXPECT_EQ(ReadFile(file), "new text\r\n");
            if (c.secondLink) {
                EXPECT_EQ(ReadFile(folder + "/second.txt"), "new text\r\n");
            }
        }
    }
}

// Extended attributes and an access ACL go with the new text; a file without
// an ACL does not take one from the folder's default ACL.
TEST_F(SaveFsTest, AttributesAndAclsAreKept)
{
    if (!Root()) GTEST_SKIP() << "needs root to act as another user";
    std::string folder = Folder("attr", kMe, kMyGroup, 0755);
    std::string withAcl = folder + "/acl.txt";
    std::string plain = folder + "/plain.txt";
    Make(withAcl, kOld, kMe, kMyGroup, 0640);
    Make(plain, kOld, kMe, kMyGroup, 0644);
    const std::string acl = Acl({{kUserObj, 6, kNoId}, {kUser, 4, kOther}, {kGroupObj, 4, kNoId}, {kMask, 4, kNoId},
                                 {kOtherEntry, 0, kNoId}});
    if (setxattr(withAcl.c_str(), "user.origin", "kept", 4, 0) != 0 ||
        setxattr(withAcl.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "this file system keeps no user attributes or ACLs: " << strerror(errno);
    const std::string dflt = Acl({{kUserObj, 7, kNoId}, {kUser, 7, kOther}, {kGroupObj, 5, kNoId}, {kMask, 7, kNoId},
                                  {kOtherEntry, 5, kNoId}});
    ASSERT_EQ(setxattr(folder.c_str(), "system.posix_acl_default", dflt.data(), dflt.size(), 0), 0);
    std::string before = Listing(folder);
    {
        AsUser me(kMe, kMyGroup);
        ASSERT_TRUE(me.Ok);
        SetText({"new text\n"});
        EXPECT_EQ(SaveAs(withAcl), "");
        EXPECT_EQ(SaveAs(plain), "");
    }
    EXPECT_EQ(ReadFile(withAcl), "new text\r\n");
    EXPECT_EQ(Xattr(withAcl, "user.origin"), "kept");
    EXPECT_EQ(Xattr(withAcl, "system.posix_acl_access"), acl);
    EXPECT_EQ(StatOf(withAcl).st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(plain), "new text\r\n");
    EXPECT_EQ(Xattr(plain, "system.posix_acl_access"), "<none>");
    EXPECT_EQ(StatOf(plain).st_mode & 07777, 0644u);
    EXPECT_EQ(Listing(folder), before);
}

// A single file bind-mounted over another name cannot be replaced by a
// rename: it is written in place, through the mount.
TEST_F(SaveFsTest, BindMountedSingleFile)
{
    if (!Root()) GTEST_SKIP() << "needs root to bind-mount a file";
    std::string folder = Folder("bind", kMe, kMyGroup, 0755);
    std::string source = Path("source.txt");
    std::string bound = folder + "/bound.txt";
    Make(source, kOld, kMe, kMyGroup, 0644);
    Make(bound, "", kMe, kMyGroup, 0644);
    if (mount(source.c_str(), bound.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot bind-mount a file here: " << strerror(errno);
    struct Unmount {
        std::string p;
        ~Unmount() { umount(p.c_str()); }
    } unmount{bound};
    std::string before = Listing(folder);
    {
        AsUser me(kMe, kMyGroup);
        ASSERT_TRUE(me.Ok);
        SetText({"new text\n"});
        EXPECT_EQ(SaveAs(bound), "");
    }
    EXPECT_FALSE(W->Modified);
    EXPECT_EQ(ReadFile(source), "new text\r\n");
    EXPECT_EQ(ReadFile(bound), "new text\r\n");
    EXPECT_EQ(Listing(folder), before);
}

// Existing files whose names take up the whole file-name buffer: the
// temporary name does not depend on the folder's.
TEST_F(SaveFsTest, NamesOfUpTo4095Characters)
{
    for (std::size_t total : {std::size_t(4088), std::size_t(4095)}) {
        SCOPED_TRACE(total);
        std::string name = Path("long" + std::to_string(total));
        ASSERT_EQ(mkdir(name.c_str(), 0755), 0);
        // Folders of up to 200 characters, then a short last name: the
        // folder's path takes nearly all of the length.
        while (total - name.size() - 1 > 60) {
            name += "/" + std::string(std::min<std::size_t>(200, total - name.size() - 22), 'd');
            ASSERT_EQ(mkdir(name.c_str(), 0755), 0);
        }
        std::string folder = name;
        name += "/" + std::string(total - name.size() - 1, 'f');
        ASSERT_EQ(name.size(), total);
        WriteFile(name, kOld);
        ASSERT_EQ(ReadFile(name), kOld);
        W->Open(name.c_str());
        EXPECT_EQ(Lines(), (std::vector<std::string>{"old line one\n", "old line two\n"}));
        SetText({"new text\n"});
        EXPECT_EQ(SaveAs(name), "");
        EXPECT_EQ(ReadFile(name), "new text\r\n");
        EXPECT_EQ(Listing(folder), name.substr(folder.size() + 1) + "\n");
    }
}

// A save killed part way leaves the old file and a hidden temporary file;
// the next save of that file removes it, but not the temporary file of a
// save still running in another program.
TEST_F(SaveFsTest, TheTemporaryFileOfAKilledSaveGoesAtTheNextSave)
{
    std::string folder = Path("k");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    std::string file = folder + "/doc.txt";
    WriteFile(file, kOld);
    W->Open(file.c_str());
    SetText(Numbered(6000, "new"));

    // Each child stops at its second write: killed at once, or waiting.
    auto child = [&](bool wait, int pipeOut) {
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid != 0) return pid;
        prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlives the test
        int writes = 0;
        PwSetFileFaultHook([&](PwFileOp op) {
            if (op == PwFileOp::Write && ++writes == 2) {
                if (!wait) raise(SIGKILL);
                if (write(pipeOut, "w", 1) != 1) _exit(2);
                for (;;) pause();
            }
            return 0;
        });
        W->Save(file.c_str());
        _exit(1);
    };
    pid_t killed = child(false, -1);
    ASSERT_GT(killed, 0);
    int status = 0;
    ASSERT_EQ(waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(ReadFile(file), kOld);
    std::string listing = Listing(folder);
    ASSERT_EQ(std::count(listing.begin(), listing.end(), '\n'), 2) << listing;
    std::string leftover = listing.substr(0, listing.find('\n'));
    EXPECT_EQ(leftover[0], '.');

    // A second save removes it, and holds its own temporary file while it runs.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    struct Reap {
        pid_t pid;
        ~Reap()
        {
            if (pid <= 0) return;
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    } running{child(true, fds[1])};
    ASSERT_GT(running.pid, 0);
    char c;
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    close(fds[0]);
    close(fds[1]);
    listing = Listing(folder);
    EXPECT_EQ(listing.find(leftover + "\n"), std::string::npos) << listing;
    ASSERT_EQ(std::count(listing.begin(), listing.end(), '\n'), 2) << listing;
    EXPECT_TRUE(Holds(file, kOld));

    // A save meanwhile leaves the running save's file alone.
    SetText({"saved\n"});
    EXPECT_EQ(SaveAs(file), "");
    EXPECT_EQ(ReadFile(file), "saved\r\n");
    EXPECT_EQ(Listing(folder), listing);

    kill(running.pid, SIGKILL);
    ASSERT_EQ(waitpid(running.pid, &status, 0), running.pid);
    running.pid = 0;
    EXPECT_EQ(SaveAs(file), "");
    EXPECT_EQ(Listing(folder), "doc.txt\n");
}

// Every failing step: refused with the system's reason, the old file byte for
// byte under each of its names, Modified kept, nothing left behind; a failure
// while the file is written in place puts the old content back, or names the
// copy that holds it.
TEST_F(SaveFsTest, FailuresLeaveTheOldFile)
{
    struct Case {
        const char* what;
        PwFileOp op;
        int nth; // fails the nth time the step comes
        int error;
        bool inPlace; // the file has a second link
        bool putBackFails;
        const std::string& says;
    };
    const Case cases[] = {
        {"write, EIO", PwFileOp::Write, 2, EIO, false, false, kLeft},
        {"write, ENOSPC", PwFileOp::Write, 1, ENOSPC, false, false, kLeft},
        {"fsync, EIO", PwFileOp::Sync, 1, EIO, false, false, kLeft},
        {"close, EIO", PwFileOp::Close, 1, EIO, false, false, kLeft},
        {"rename, EXDEV", PwFileOp::Rename, 1, EXDEV, false, false, kLeft},
        {"rename, EIO", PwFileOp::Rename, 1, EIO, false, false, kLeft},
        {"no write buffer", PwFileOp::Buffer, 1, ENOMEM, false, false, kLeft},
        {"in place: no write buffer", PwFileOp::Buffer, 1, ENOMEM, true, false, kLeft},
        {"in place: reserving, ENOSPC", PwFileOp::Reserve, 1, ENOSPC, true, false, kLeft},
        {"in place: copying the old content, EIO", PwFileOp::CopyOld, 1, EIO, true, false, kLeft},
        {"in place: syncing the copy, EIO", PwFileOp::Sync, 1, EIO, true, false, kLeft},
        {"in place: write, EIO", PwFileOp::Write, 2, EIO, true, false, kPutBack},
        {"in place: write, ENOSPC", PwFileOp::Write, 1, ENOSPC, true, false, kPutBack},
        {"in place: fsync, EIO", PwFileOp::Sync, 2, EIO, true, false, kPutBack},
        {"in place: close, EIO", PwFileOp::Close, 1, EIO, true, false, kPutBack},
        {"in place: write and putting back, EIO", PwFileOp::Write, 2, EIO, true, true, kCopyIn},
    };
    const std::vector<std::string> oldLines = Numbered(300, "old");
    const std::string original = OnDisk(oldLines);
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string folder = Path("f" + std::to_string(i++));
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        std::string file = folder + "/doc.txt";
        WriteFile(file, original);
        if (c.inPlace) {
            ASSERT_EQ(link(file.c_str(), (folder + "/second.txt").c_str()), 0);
        }
        std::string before = Listing(folder);
        SetText(Numbered(6000, "new"));

        std::map<PwFileOp, int> seen;
        PwSetFileFaultHook([&](PwFileOp op) {
            if (c.putBackFails && op == PwFileOp::PutBack) return EIO;
            return op == c.op && ++seen[op] == c.nth ? c.error : 0;
        });
        std::string box = SaveAs(file);
        PwClearFileFaultHook();

        EXPECT_EQ(box.rfind("Could not save " + file + ":\n" + strerror(c.error), 0), 0u) << box;
        EXPECT_NE(box.find(c.says), std::string::npos) << box;
        EXPECT_TRUE(W->Modified);
        std::size_t at = box.find(kCopyIn);
        if (&c.says == &kCopyIn && at != std::string::npos) {
            std::string copy = box.substr(at + kCopyIn.size());
            EXPECT_TRUE(Holds(copy, original));
            EXPECT_EQ(unlink(copy.c_str()), 0);
        } else {
            EXPECT_TRUE(Holds(file, original));
            if (c.inPlace) {
                EXPECT_TRUE(Holds(folder + "/second.txt", original));
            }
        }
        EXPECT_EQ(Listing(folder), before);
        EXPECT_EQ(CachedFiles(), "");
    }
}

// A small file system: a full disk fails before a file written in place is
// touched; where the length cannot be reserved the write fails and the old
// content is put back; a read-only mount refuses.
TEST_F(SaveFsTest, FullDiskAndReadOnlyMount)
{
    std::string mnt = Path("small");
    ASSERT_EQ(mkdir(mnt.c_str(), 0755), 0);
    TSmallFs fs(mnt);
    if (!fs.Mounted) GTEST_SKIP() << "cannot mount a small tmpfs: " << strerror(fs.Error);
    std::string file = mnt + "/doc.txt";
    const std::string original = OnDisk(Numbered(300, "old"));
    WriteFile(file, original);
    ASSERT_EQ(link(file.c_str(), (mnt + "/second.txt").c_str()), 0);
    SetText(Numbered(6000, "new"));

    std::string box = SaveAs(file);
    EXPECT_EQ(box.rfind("Could not save " + file + ":\n" + strerror(ENOSPC), 0), 0u) << box;
    EXPECT_NE(box.find(kLeft), std::string::npos) << box;
    EXPECT_TRUE(Holds(file, original));
    EXPECT_EQ(Listing(mnt), "doc.txt\nsecond.txt\n");

    PwSetFileFaultHook([](PwFileOp op) { return op == PwFileOp::Reserve ? EOPNOTSUPP : 0; });
    box = SaveAs(file);
    PwClearFileFaultHook();
    EXPECT_EQ(box.rfind("Could not save " + file + ":\n" + strerror(ENOSPC), 0), 0u) << box;
    EXPECT_NE(box.find(kPutBack), std::string::npos) << box;
    EXPECT_TRUE(Holds(file, original));
    EXPECT_EQ(Listing(mnt), "doc.txt\nsecond.txt\n");

    ASSERT_EQ(mount(nullptr, mnt.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    SetText({"small\n"});
    box = SaveAs(file);
    EXPECT_EQ(box.rfind("Could not save " + file + ":\n" + strerror(EROFS), 0), 0u) << box;
    EXPECT_TRUE(Holds(file, original));
    EXPECT_TRUE(W->Modified);
}

// Names that lead nowhere a file can be written: refused, Modified kept.
TEST_F(SaveFsTest, LinkLoopsAndFoldersInTheWayAreRefused)
{
    WriteFile(Path("doc.txt"), kOld);
    ASSERT_EQ(symlink("b", Path("a").c_str()), 0);
    ASSERT_EQ(symlink("a", Path("b").c_str()), 0);
    ASSERT_EQ(symlink("loop", Path("loop").c_str()), 0);
    ASSERT_EQ(mkdir(Path("sub").c_str(), 0755), 0);
    const struct {
        std::string name;
        int error;
    } cases[] = {
        {Path("a"), ELOOP},
        {Path("loop/x.txt"), ELOOP},
        {Path("doc.txt/x.txt"), ENOTDIR},
        {Path("sub"), EISDIR},
        {Path("sub/"), EISDIR},
    };
    SetText({"new text\n"});
    std::string before = Listing(Dir);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string box = SaveAs(c.name);
        EXPECT_EQ(box.rfind("Could not save " + c.name + ":\n" + strerror(c.error), 0), 0u) << box;
        EXPECT_TRUE(W->Modified);
        EXPECT_EQ(Listing(Dir), before);
        EXPECT_EQ(Listing(Path("sub")), "");
        EXPECT_EQ(ReadFile(Path("doc.txt")), kOld);
    }
}

} // namespace
