/*
 * Tests DiskFile, the disk-backed VirtualFile, both through its own read, write, seek, tell, flush
 * and close calls and through the std::streambuf that rdbuf returns. RecordingDiskFile logs the
 * calls the stream buffer makes. The log shows reads going in 4096-byte blocks while each write is
 * passed on at once. Further tests cover a file that is closed, fails to open, is reopened, or is
 * destroyed while open.
 */
#include <istream>
#include <iterator>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "DiskFile.h"
#include "TempDirTest.h"

using dezeduri::DiskFile;
using dezeduri::IVirtualFile;
using dezeduri::VirtualFile;

namespace {

// A disk file that records each read and write the stream buffer makes.
class RecordingDiskFile : public DiskFile {
public:
    using DiskFile::DiskFile;
    // Passes the call on and records the size asked for with the count returned, which is 0 at end
    // of file.
    int read(void* buffer, int size) override
    {
        const int got = DiskFile::read(buffer, size);
        reads.emplace_back(size, got);
        return got;
    }
    int write(const void* buffer, int size) override
    {
        // The bytes are logged before writing, so the log holds what was offered even if the write
        // fails.
        writes.emplace_back(static_cast<const char*>(buffer), static_cast<size_t>(size));
        return DiskFile::write(buffer, size);
    }
    std::vector<std::pair<int, int>> reads; // requested, returned
    std::vector<std::string> writes;
};

// The bytes repeat a to z, so a block taken from the wrong offset shows as a mismatch.
std::string numberedBytes(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 26);
    return bytes;
}

class VirtualFileTest : public TempDirTest {};

TEST_F(VirtualFileTest, OpenFailureNamesThePathInEitherMode)
{
    const std::string file = path("missing/engine.cfg");
    // A failed open throws with the path and leaves the file closed, so the write that follows
    // returns -1.
    for (IVirtualFile::open_mode_t mode : {IVirtualFile::mode_read, IVirtualFile::mode_write}) {
        SCOPED_TRACE(mode);
        DiskFile disk(file);
        try {
            disk.open(mode);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "fail to open file " + file);
        }
        char byte = 'x';
        EXPECT_EQ(disk.write(&byte, 1), -1); // still closed
    }
}

// On a file never opened, read, write, seek and tell return -1 while flush and close return 0. The
// stream buffer turns these into eof for input and badbit for output, and the file on disk is
// untouched.
TEST_F(VirtualFileTest, ClosedFileRefusesReadsAndWritesQuietly)
{
    DiskFile disk(write("ten.bin", "0123456789"));
    char buffer[4];
    EXPECT_EQ(disk.read(buffer, 4), -1);
    EXPECT_EQ(disk.write(buffer, 4), -1);
    EXPECT_EQ(disk.seek(0, VirtualFile::seek_begin), -1);
    EXPECT_EQ(disk.tell(), -1);
    EXPECT_EQ(disk.flush(), 0);
    EXPECT_EQ(disk.close(), 0);

    std::istream in(disk.rdbuf());
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
    std::ostream out(disk.rdbuf());
    out << "abc";
    EXPECT_TRUE(out.bad());
    EXPECT_EQ(readAll(path("ten.bin")), "0123456789");
}

TEST_F(VirtualFileTest, StreamReadsInBlocksOf4096Bytes)
{
    const std::string bytes = numberedBytes(10000);
    RecordingDiskFile disk(write("big.bin", bytes));
    disk.open(IVirtualFile::mode_read);
    std::istream in(disk.rdbuf());
    const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, bytes);
    // 10000 bytes split as 4096 + 4096 + 1808, and a fourth read returning 0 marks the end.
    const std::vector<std::pair<int, int>> expected = {
        {4096, 4096}, {4096, 4096}, {4096, 1808}, {4096, 0}};
    EXPECT_EQ(disk.reads, expected);
}

TEST_F(VirtualFileTest, StreamWritesGoStraightToTheFile)
{
    const std::string file = path("out.txt");
    RecordingDiskFile disk(file);
    disk.open(IVirtualFile::mode_write);
    std::ostream out(disk.rdbuf());
    out << "abc";
    // Each output operation reaches write at once with exactly its bytes, so nothing waits in a
    // put area.
    EXPECT_EQ(disk.writes, std::vector<std::string>{"abc"});
    out.put('d');
    EXPECT_EQ(disk.writes, (std::vector<std::string>{"abc", "d"}));
    EXPECT_TRUE(out.good());
    EXPECT_EQ(disk.close(), 0);
    EXPECT_EQ(readAll(file), "abcd");
}

struct SeekCase {
    const char* name;
    long long offset;
    VirtualFile::seek_dir_t dir;
    int result;
    long long position; // after the seek, when it succeeded
};

TEST_F(VirtualFileTest, SeekMovesFromStartCurrentOrEnd)
{
    // Every case first seeks to 20, so seek_current -4 gives 16, and seek_end -10 on 100 bytes
    // gives 90. A position past the end is accepted. A negative absolute position, or a direction
    // value of 3, fails with -1 and is not followed by tell.
    const SeekCase cases[] = {
        {"from the start", 10, VirtualFile::seek_begin, 0, 10},
        {"from the current position", -4, VirtualFile::seek_current, 0, 16},
        {"from the end", -10, VirtualFile::seek_end, 0, 90},
        {"past the end", 5, VirtualFile::seek_end, 0, 105},
        {"before the start", -1, VirtualFile::seek_begin, -1, 0},
        {"unknown direction", 0, static_cast<VirtualFile::seek_dir_t>(3), -1, 0},
    };
    DiskFile disk(write("hundred.bin", numberedBytes(100)));
    for (const SeekCase& c : cases) {
        SCOPED_TRACE(c.name);
        disk.open(IVirtualFile::mode_read);
        ASSERT_EQ(disk.seek(20, VirtualFile::seek_begin), 0);
        EXPECT_EQ(disk.seek(c.offset, c.dir), c.result);
        if (c.result == 0) {
            EXPECT_EQ(disk.tell(), c.position);
        }
        disk.close();
    }
}

TEST_F(VirtualFileTest, StreamSeekReturnsTheNewPosition)
{
    const std::string bytes = numberedBytes(10000);
    DiskFile disk(write("big.bin", bytes));
    disk.open(IVirtualFile::mode_read);
    std::streambuf* buf = disk.rdbuf();
    // pubseekoff returns the new absolute position, or streampos -1 when the seek fails.
    EXPECT_EQ(buf->pubseekoff(-10, std::ios_base::end), std::streampos(9990));
    EXPECT_EQ(buf->pubseekoff(100, std::ios_base::beg), std::streampos(100));
    EXPECT_EQ(buf->pubseekoff(5, std::ios_base::cur), std::streampos(105));
    EXPECT_EQ(buf->pubseekpos(7), std::streampos(7));
    EXPECT_EQ(buf->sgetc(), bytes[7]);
    EXPECT_EQ(buf->pubseekoff(-1, std::ios_base::beg), std::streampos(std::streamoff(-1)));
}

TEST_F(VirtualFileTest, StreamPositionCountsWhatTheStreamHasTaken)
{
    const std::string bytes = numberedBytes(10000);
    DiskFile disk(write("big.bin", bytes));
    disk.open(IVirtualFile::mode_read);
    std::istream in(disk.rdbuf());
    char head[3];
    ASSERT_TRUE(in.read(head, 3));
    // The stream buffer has read 4096 bytes ahead; the stream stands at 3.
    EXPECT_EQ(in.tellg(), std::streampos(3));
    EXPECT_EQ(in.get(), bytes[3]);
    // The relative seek counts from 4, where the stream stands after get, not from the buffer's
    // read-ahead position.
    in.seekg(10, std::ios_base::cur);
    EXPECT_EQ(in.tellg(), std::streampos(14));
    EXPECT_EQ(in.get(), bytes[14]);
}

TEST_F(VirtualFileTest, ReopenedFileIsReadFromItsStart)
{
    const std::string file = write("cfg.txt", "first content");
    DiskFile disk(file);
    disk.open(IVirtualFile::mode_read);
    std::istream in(disk.rdbuf());
    EXPECT_EQ(in.get(), 'f');
    disk.close();
    write("cfg.txt", "second content");
    // After reopening, reading starts at byte 0 of the new content, and no bytes buffered from the
    // first content come through.
    disk.open(IVirtualFile::mode_read);
    in.clear();
    const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "second content");
}

TEST_F(VirtualFileTest, DestroyingAnOpenFileClosesIt)
{
    const std::string file = path("open.txt");
    {
        auto disk = std::make_shared<DiskFile>(file);
        disk->open(IVirtualFile::mode_write);
        std::ostream out(disk->rdbuf());
        out << "kept";
    }
    EXPECT_EQ(readAll(file), "kept");
}

} // namespace
