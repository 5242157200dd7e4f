#ifndef DEZEDURI_PROGRESS_H
#define DEZEDURI_PROGRESS_H

#include <cstdio>

namespace dezeduri {

// The "progress:<fraction>" lines on standard output: "progress:0" first, then one line for
// each 1/kSteps step the work passes (never going back), "progress:1" only from finish(),
// just before a successful exit. Every line is flushed at once, since the driver reads them
// as they come.
class ProgressLines {
public:
    static constexpr int kSteps = 150;
    explicit ProgressLines(std::FILE* out) : m_out(out) {}
    void begin();
    // Fractions above the last one advance; lower ones are ignored. Stops short of 1.
    void set(double fraction);
    void stage(const char* name);
    void finish();

private:
    void line(const char* text);
    std::FILE* m_out;
    int m_step = 0;
};

} // namespace dezeduri

#endif
