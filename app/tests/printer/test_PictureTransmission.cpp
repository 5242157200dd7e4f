// The camera client: cutting pictures out of the stream read by read, and
// against the camera stand-in.
#include "printer/PictureTransmission.h"

#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTcpServer>

#include <gtest/gtest.h>

#include "AppTestEnv.h"
#include "CamSim.h"
#include "ComTestKit.h"
#include "back/core/ConfigMgr.h"

namespace {

// Builds a JPEG whose content is keyed by n, so a shown picture can be matched back through
// camsim::pictureColour(n); the default 160 x 120 is half of the label's 320 x 240.
QByteArray picture(int n, int w = 160, int h = 120)
{
    return camsim::toJpeg(camsim::drawPicture(n, w, h));
}

// Part header as the stream sends it: boundary line, content type, the given length line, a
// timestamp, then the blank line that ends it. An empty or malformed length line lets tests cover
// a missing or bad length.
QByteArray frameHeader(const QByteArray& lengthLine)
{
    return "--boundarydonotcross\r\nContent-Type: image/jpeg\r\n" + lengthLine + "X-Timestamp: 1.0\r\n\r\n";
}

// Well-formed length line: for example, 1234 gives "Content-Length: 1234\r\n".
QByteArray frameHeader(int length)
{
    return frameHeader("Content-Length: " + QByteArray::number(length) + "\r\n");
}

// The colour at the centre of what the label shows.
QColor shownColour(QLabel& label)
{
    // Returns a default QColor when the label holds no pixmap yet, so callers get a value either
    // way.
    const QPixmap pixmap = label.pixmap(Qt::ReturnByValue);
    if (pixmap.isNull())
        return QColor();
    const QImage image = pixmap.toImage();
    // Sampling the centre keeps the check independent of scaling and of JPEG artefacts at the
    // edges.
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

bool nearColour(const QColor& a, const QColor& b)
{
    // The summed channel difference must stay under 40, which tolerates compression and scaling
    // drift. For example, an error of 10 on each channel sums to 30 and still matches.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
}

// label is declared first, so it exists before the client that draws into it is built. 320 x 240
// is the size every shown picture is scaled into.
struct Client {
    Client() : client(&label) { label.resize(320, 240); }
    QLabel label;
    PictureTransmission client;
};

TEST(PictureTransmissionTest, PartReadWholeIsShownScaledToTheLabel)
{
    Client c;
    const QByteArray pic = picture(1);
    // One read holds the header, the whole picture and the trailing CRLF.
    c.client.onData(frameHeader(pic.size()) + pic + "\r\n");
    EXPECT_EQ(c.client.shownCount(), 1);
    EXPECT_TRUE(nearColour(shownColour(c.label), camsim::pictureColour(1)));
    // 160 x 120 into 320 x 240, aspect kept.
    EXPECT_EQ(c.label.pixmap(Qt::ReturnByValue).size(), QSize(320, 240));
    // After a complete picture the awaited length is back to 0, so the cutter waits for a fresh
    // part header.
    EXPECT_EQ(c.client.cutter().contentLength(), 0);
}

TEST(PictureTransmissionTest, APictureLargerThanACameraStreamsIsNotDecoded)
{
    Client c;
    const QByteArray first = picture(1);
    c.client.onData(frameHeader(first.size()) + first + "\r\n");
    // A picture already on the label lets the test prove that a refused picture leaves it in
    // place.
    ASSERT_EQ(c.client.shownCount(), 1);
    // A picture of a few hundred bytes that claims 4000 x 4000 pixels.
    const QByteArray bomb = camsim::withDeclaredSize(picture(2), 4000, 4000);
    c.client.onData(frameHeader(bomb.size()) + bomb + "\r\n");
    EXPECT_EQ(c.client.shownCount(), 1);
    // refusedCount counts pictures that were cut out but not decoded.
    EXPECT_EQ(c.client.refusedCount(), 1);
    EXPECT_TRUE(nearColour(shownColour(c.label), camsim::pictureColour(1)));
    // The next picture of a sound size shows again.
    const QByteArray next = picture(3);
    c.client.onData(frameHeader(next.size()) + next + "\r\n");
    EXPECT_EQ(c.client.shownCount(), 2);
    EXPECT_TRUE(nearColour(shownColour(c.label), camsim::pictureColour(3)));
}

TEST(PictureTransmissionTest, PictureOverSeveralReadsIsShownOnceItsLengthHasArrived)
{
    Client c;
    const QByteArray pic = picture(2);
    const QByteArray next = picture(3);
    // The header arrives alone, then the picture in thirds. Nothing may show until all announced
    // bytes are in.
    c.client.onData(frameHeader(pic.size()));
    // The last read takes everything from 2 * third, so sizes not divisible by 3 still add up to
    // the whole picture.
    const int third = pic.size() / 3;
    c.client.onData(pic.left(third));
    c.client.onData(pic.mid(third, third));
    EXPECT_EQ(c.client.shownCount(), 0);
    // The rest arrives with the next part's boundary, which stays out of it.
    c.client.onData(pic.mid(2 * third) + "\r\n--boundarydonotcross\r\nContent-Type: image/jpeg\r\n");
    EXPECT_EQ(c.client.shownCount(), 1);
    EXPECT_TRUE(nearColour(shownColour(c.label), camsim::pictureColour(2)));
    // The frame holds only the announced bytes, not the boundary that followed them in the same
    // read.
    EXPECT_FALSE(c.client.cutter().frame().contains("boundary"));
    // The rest of the split header arrives together with its whole picture.
    c.client.onData("Content-Length: " + QByteArray::number(next.size()) + "\r\n\r\n" + next);
    EXPECT_EQ(c.client.shownCount(), 2);
    EXPECT_TRUE(nearColour(shownColour(c.label), camsim::pictureColour(3)));
}

TEST(PictureTransmissionTest, UnfinishedPictureIsDroppedWhenTheNextHeaderArrives)
{
    const struct {
        const char* name;
        int announcedExtra;
    } cases[] = {{"picture cut short", 0}, {"length larger than the picture", 500}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        Client c;
        const QByteArray first = picture(0);
        const QByteArray second = picture(1);
        c.client.onData(frameHeader(first.size() + t.announcedExtra));
        const QByteArray sent = t.announcedExtra ? first : first.left(first.size() / 2);
        // One shown picture of colour 1 means the unfinished first one was discarded, not decoded.
        c.client.onData(sent + "\r\n" + frameHeader(second.size()) + second);
        EXPECT_EQ(c.client.shownCount(), 1);
        EXPECT_TRUE(nearColour(shownColour(c.label), camsim::pictureColour(1)));
    }
}

// The first blank line of a read ends the response header, not the part's.
TEST(PictureTransmissionTest, PartReadWithTheResponseHeaderIsNotShown)
{
    Client c;
    const QByteArray pic = picture(0);
    c.client.onData("HTTP/1.0 200 OK\r\nContent-Type: multipart/x-mixed-replace;boundary=boundarydonotcross\r\n\r\n" +
                    frameHeader(pic.size()) + pic);
    EXPECT_EQ(c.client.shownCount(), 0);
    // Nothing from this read is buffered, so the next part starts from an empty frame.
    EXPECT_TRUE(c.client.cutter().frame().isEmpty());
    const QByteArray next = picture(2);
    c.client.onData(frameHeader(next.size()) + next);
    EXPECT_EQ(c.client.shownCount(), 1);
}

TEST(PictureTransmissionTest, BufferWithTwoPicturesShowsNothingAndKeepsThePreviousPicture)
{
    Client c;
    const QByteArray first = picture(1);
    c.client.onData(frameHeader(first.size()) + first);
    // The length covers both pictures exactly, so the part is complete by length and still must
    // not show.
    const QByteArray two = picture(2) + picture(3);
    c.client.onData(frameHeader(two.size()) + two);
    EXPECT_EQ(c.client.shownCount(), 1);
    EXPECT_TRUE(nearColour(shownColour(c.label), camsim::pictureColour(1)));
    // Bytes ahead of the last start marker are dropped: one picture behind junk shows.
    const QByteArray junk = QByteArray("\xFF\xD8junk", 6) + picture(3);
    c.client.onData(frameHeader(junk.size()) + junk);
    EXPECT_EQ(c.client.shownCount(), 2);
    EXPECT_TRUE(nearColour(shownColour(c.label), camsim::pictureColour(3)));
}

TEST(PictureTransmissionTest, PartHeaderSplitAcrossReadsIsKeptUntilItsBlankLine)
{
    const QByteArray pic = picture(2);
    // Cut points are computed from the part itself, so they follow the header text.
    const QByteArray part = frameHeader(pic.size()) + pic;
    const int lengthAt = part.indexOf("Content-Length: ");
    const int blankAt = part.indexOf("\r\n\r\n");
    const struct {
        const char* name;
        int cut;
    } cases[] = {{"inside the boundary line", 8},
                 {"inside the length key", lengthAt + 7},
                 {"inside the length value", lengthAt + 17},
                 {"inside the blank line", blankAt + 2}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        Client c;
        const QByteArray prev = picture(1);
        // The previous part is sent without its trailing CRLF; that CRLF opens the next read.
        c.client.onData(frameHeader(prev.size()) + prev);
        // The end of the previous part travels with the start of the next header.
        c.client.onData("\r\n" + part.left(t.cut));
        c.client.onData(part.mid(t.cut));
        EXPECT_EQ(c.client.shownCount(), 2);
        EXPECT_TRUE(nearColour(shownColour(c.label), camsim::pictureColour(2)));
    }
}

TEST(VideoFrameCutterTest, LengthThatIsNotPositiveAwaitsNoPicture)
{
    // Covers a negative, zero, non-numeric and empty length value.
    for (const char* value : {"-5", "0", "abc", ""}) {
        SCOPED_TRACE(value);
        VideoFrameCutter cutter;
        const QByteArray pic = picture(1);
        bool due = cutter.feed(frameHeader(QByteArray("Content-Length: ") + value + "\r\n") + pic.left(100));
        // The picture is fed in 100-byte slices. Once due turns true, the || skips the remaining
        // feeds, which is enough because the expectation is that it never does.
        for (int at = 100; at < pic.size(); at += 100)
            due = due || cutter.feed(pic.mid(at, 100));
        EXPECT_FALSE(due);
        // A length that is not positive leaves nothing awaited.
        EXPECT_EQ(cutter.contentLength(), 0);
    }
}

TEST(VideoFrameCutterTest, FrameStaysWithinItsCapWhenTheLengthNeverArrives)
{
    const struct {
        const char* name;
        QByteArray lengthLine;
    } cases[] = {{"no length", QByteArray()},
                 {"more announced than sent", "Content-Length: 100000000\r\n"},
                 {"just under the cap, never sent", "Content-Length: 8388000\r\n"}};
    // A 256 KiB chunk; 48 of them far exceed a single frame.
    const QByteArray chunk(256 * 1024, 'x');
    // Each case opens a part and then streams filler with no next header. The largest buffered
    // frame seen must never exceed maxFrameBytes.
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        VideoFrameCutter cutter;
        cutter.feed(frameHeader(t.lengthLine));
        int largest = 0;
        for (int i = 0; i < 48; ++i) {  // 12 MiB
            cutter.feed(chunk);
            largest = std::max(largest, cutter.frame().size());
        }
        EXPECT_LE(largest, VideoFrameCutter::maxFrameBytes);
        // The next part is collected as usual.
        const QByteArray pic = picture(0);
        // After the overflow a fresh header and complete picture still make feed report a picture,
        // so the cap does not leave the cutter stuck.
        EXPECT_TRUE(cutter.feed(frameHeader(pic.size()) + pic));
    }
}

TEST(VideoFrameCutterTest, OldBufferStaysUntilTheFirstNewPartHeader)
{
    VideoFrameCutter cutter;
    const QByteArray pic = picture(1);
    // 50 more bytes are announced than sent, so the frame stays open.
    cutter.feed(frameHeader(pic.size() + 50) + pic);
    EXPECT_EQ(cutter.contentLength(), pic.size() + 50);
    // The camera was switched off and on: the response header alone is data.
    EXPECT_FALSE(cutter.feed("HTTP/1.0 200 OK\r\n\r\n"));
    // The response header holds no part header, so the awaited length and the buffered bytes are
    // unchanged.
    EXPECT_EQ(cutter.contentLength(), pic.size() + 50);
    EXPECT_TRUE(cutter.frame().startsWith(pic.left(10)));
    const QByteArray next = picture(2);
    // The first real part header replaces the old buffer with the new picture.
    EXPECT_TRUE(cutter.feed(frameHeader(next.size()) + next));
    EXPECT_TRUE(cutter.frame().startsWith(next.left(10)));
}

// ---- against the camera stand-in -----------------------------------------

struct StreamRun {
    // Port 0 lets the system choose, and server->port() reports it. started stays false if
    // listening fails, so each test asserts it before connecting.
    explicit StreamRun(camsim::Mode mode, int fps = 20)
    {
        camsim::Options options;
        options.mode = mode;
        options.fps = fps;
        options.width = 160;
        options.height = 120;
        options.lifetimeMs = 20000;
        server = std::make_unique<camsim::CamSim>(options);
        started = server->start("127.0.0.1", 0);
    }
    std::unique_ptr<camsim::CamSim> server;
    bool started = false;
    Client c;
};

TEST(PictureTransmissionStreamTest, SendsTheRequestOnceAndShowsTheStream)
{
    const struct {
        const char* name;
        camsim::Mode mode;
    } cases[] = {{"header then picture", camsim::Mode::Normal},
                 {"picture over several writes", camsim::Mode::Split},
                 {"header and picture in one write", camsim::Mode::OneWrite},
                 {"response header with the first part", camsim::Mode::HeaderWithFirst}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        StreamRun run(t.mode);
        ASSERT_TRUE(run.started);
        ASSERT_TRUE(run.c.client.connectVideoServer("127.0.0.1", QString::number(run.server->port())));
        // Three shown pictures within 30000 ms show that the stream keeps flowing in each write
        // pattern.
        EXPECT_TRUE(waitUntil([&] { return run.c.client.shownCount() >= 3; }, 30000));
        // Exactly one request over the whole run shows it is sent once per connection.
        EXPECT_EQ(run.server->requests(), std::vector<std::string>{"GET /?action=stream\r\n\r\n"});
        const QColor shown = shownColour(run.c.label);
        bool known = false;
        // The picture number on screen at that moment is not fixed, so any of pictures 0 to 3
        // counts.
        for (int n = 0; n < 4; ++n)
            known = known || nearColour(shown, camsim::pictureColour(n));
        EXPECT_TRUE(known);
        run.c.client.disconnectVideoServer();
    }
}

TEST(PictureTransmissionStreamTest, ACameraClaimingHugePicturesShowsNothing)
{
    camsim::Options options;
    options.fps = 20;
    options.width = 160;
    options.height = 120;
    // The declared size is far beyond the 160 x 120 actually drawn, so every part should be
    // refused.
    options.declaredWidth = 16000;
    options.declaredHeight = 16000;
    options.lifetimeMs = 20000;
    camsim::CamSim server(options);
    ASSERT_TRUE(server.start("127.0.0.1", 0));
    Client c;
    ASSERT_TRUE(c.client.connectVideoServer("127.0.0.1", QString::number(server.port())));
    // Pictures arrive and are cut out, one refusal each, and none is shown.
    ASSERT_TRUE(waitUntil([&] { return c.client.refusedCount() >= 3; }, 30000));
    EXPECT_EQ(c.client.shownCount(), 0);
    // A refusal can only follow a part the server actually sent.
    EXPECT_LE(c.client.refusedCount(), server.partsSent());
    EXPECT_TRUE(c.label.pixmap(Qt::ReturnByValue).isNull());
    c.client.disconnectVideoServer();
}

TEST(PictureTransmissionStreamTest, FirstPartBehindTheResponseHeaderIsNotShown)
{
    // At 4 fps parts are about 250 ms apart, so the 120 ms pump after the first part ends before a
    // second is due.
    StreamRun run(camsim::Mode::HeaderWithFirst, 4);
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(run.c.client.connectVideoServer("127.0.0.1", QString::number(run.server->port())));
    ASSERT_TRUE(waitUntil([&] { return run.server->partsSent() >= 1; }, 30000));
    pumpFor(120);
    EXPECT_EQ(run.c.client.shownCount(), 0);
    // Later parts, which arrive without the response header, do show.
    EXPECT_TRUE(waitUntil([&] { return run.c.client.shownCount() >= 1; }, 30000));
}

TEST(PictureTransmissionStreamTest, StreamsWithoutAUsableLengthShowNothing)
{
    const struct {
        const char* name;
        camsim::Mode mode;
    } cases[] = {{"two pictures in one part", camsim::Mode::TwoInOne},
                 {"length larger than sent", camsim::Mode::Longer},
                 {"no length", camsim::Mode::NoLength},
                 {"negative length", camsim::Mode::Negative}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        StreamRun run(t.mode, 30);
        ASSERT_TRUE(run.started);
        ASSERT_TRUE(run.c.client.connectVideoServer("127.0.0.1", QString::number(run.server->port())));
        // Six parts and a further 100 ms give any wrongly accepted picture time to appear.
        ASSERT_TRUE(waitUntil([&] { return run.server->partsSent() >= 6; }, 30000));
        pumpFor(100);
        EXPECT_EQ(run.c.client.shownCount(), 0);
        // Even with nothing shown, the buffered frame stays within its cap.
        EXPECT_LE(run.c.client.cutter().frame().size(), VideoFrameCutter::maxFrameBytes);
        run.c.client.disconnectVideoServer();
    }
}

TEST(PictureTransmissionStreamTest, SilentServerLeavesTheLastPicture)
{
    // Per the final expectation, this mode sends exactly three parts and then goes silent.
    StreamRun run(camsim::Mode::Stop, 20);
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(run.c.client.connectVideoServer("127.0.0.1", QString::number(run.server->port())));
    ASSERT_TRUE(waitUntil([&] { return run.server->partsSent() >= 3; }, 30000));
    // Each of the three pictures shows; then the silence leaves the last (a window
    // for anything more to show).
    ASSERT_TRUE(waitUntil([&] { return run.c.client.shownCount() >= 3; }, 30000));
    const int shown = run.c.client.shownCount();
    const QColor last = shownColour(run.c.label);
    // 300 ms of silence must change neither the count nor the picture.
    pumpFor(300);
    EXPECT_EQ(run.c.client.shownCount(), shown);
    EXPECT_EQ(shownColour(run.c.label), last);
    EXPECT_EQ(run.server->partsSent(), 3);
}

// The stand-in as a program: on another loopback address, its port reported.
TEST(PictureTransmissionStreamTest, StandInProgramStreamsOnTheAddressGiven)
{
    QProcess camsim;
    // Port 0 makes the program pick one and print it as its first line, "port N".
    camsim.start(CAMSIM_EXE, {"--address", "127.0.0.3", "--port", "0", "--lifetime", "10", "--fps", "15",
                              "--size", "64x48", "--mode", "split"});
    ASSERT_TRUE(camsim.waitForStarted(5000));
    ASSERT_TRUE(waitUntil([&] { return camsim.canReadLine(); }, 30000));
    const QByteArray line = camsim.readLine().trimmed();
    ASSERT_TRUE(line.startsWith("port ")) << line.toStdString();
    Client c;
    // mid(5) drops the five characters of "port ".
    ASSERT_TRUE(c.client.connectVideoServer("127.0.0.3", QString::fromLatin1(line.mid(5))));
    EXPECT_TRUE(waitUntil([&] { return c.client.shownCount() >= 2; }, 30000));
    c.client.disconnectVideoServer();
    // The process is killed and awaited so it does not outlive the test.
    camsim.kill();
    camsim.waitForFinished(3000);
}

TEST(PictureTransmissionStreamTest, RefusedConnectionReturnsFalse)
{
    QTcpServer probe;
    // Listening and then closing yields a port with nothing behind it, so connecting is refused.
    ASSERT_TRUE(probe.listen(QHostAddress("127.0.0.1")));
    const QString port = QString::number(probe.serverPort());
    probe.close();
    Client c;
    EXPECT_FALSE(c.client.connectVideoServer("127.0.0.1", port));
}

TEST(PictureTransmissionStreamTest, SnapshotIsAJpegOfTheLabelsSize)
{
    StreamRun run(camsim::Mode::OneWrite);
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(run.c.client.connectVideoServer("127.0.0.1", QString::number(run.server->port())));
    ASSERT_TRUE(waitUntil([&] { return run.c.client.shownCount() >= 1; }, 30000));
    run.c.client.disconnectVideoServer();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString chosen = QDir(dir.path()).filePath("snap");
    QString title;
    whenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        // Typed into the name field, as a user does (a selection made while
        // the folder still loads may be replaced by the proposed name).
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(chosen);
        static_cast<QDialog*>(dialog)->accept();
    });
    // Runs after the disconnect, so it saves the last shown picture through the modal file dialog
    // handled above.
    run.c.client.snapVideo();
    EXPECT_EQ(title, "Select a path for saving file");
    const QString file = chosen + ".jpg";
    QImageReader reader(file);
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage saved = reader.read();
    // The snapshot takes the label's 320 x 240, not the camera's 160 x 120.
    EXPECT_EQ(saved.size(), run.c.label.size());
    // The folder of the saved file is remembered as loadFileDir.
    EXPECT_EQ(Singleton<ConfigMgr>::instance()->loadFileDir, QDir(dir.path()).absolutePath());
}

}  // namespace
