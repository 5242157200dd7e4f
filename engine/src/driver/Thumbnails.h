#ifndef ENGINE_THUMBNAILS_H
#define ENGINE_THUMBNAILS_H

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <QImage>

namespace engine {

// The pictures a sliced file carries, handed from the thread that draws them
// to the run that wraps the engine's output. The window draws them on its own
// thread (the one whose GL context holds the scene) while the engine runs:
// the run needs them only for the wrap, so it takes them when they come and
// waits for them only once the engine has ended.
class Thumbnails {
public:
    // Given at once; a null pointer or a null image is a picture the file does
    // not carry.
    explicit Thumbnails(const QImage* small = nullptr, const QImage* large = nullptr);
    Thumbnails(const Thumbnails&) = delete;
    Thumbnails& operator=(const Thumbnails&) = delete;

    // Before the run starts: the pictures come later, through give().
    void promise();
    // Any thread; ends the promise (a later call replaces the pictures).
    void give(const QImage* small, const QImage* large);

    // The run's side: whether they are there, without waiting.
    bool given() const;
    // Waits until they are given, the stop is raised or waitMs have passed;
    // true when given.
    bool waitGiven(const std::atomic<bool>& stop, int waitMs) const;
    // The pictures as given (null images while promised).
    void take(QImage& small, QImage& large) const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_givenChanged;
    bool m_pending = false;
    QImage m_small;
    QImage m_large;
};

} // namespace engine

#endif
