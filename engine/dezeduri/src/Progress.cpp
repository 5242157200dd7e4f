/*
 * Writes progress lines to a stream, flushing each one; a null stream silences every call. begin
 * resets the step count, set writes each step passed since the last, and finish writes the
 * remaining steps, then "progress:1".
 */
#include "Progress.h"

#include <charconv>
#include <cmath>
#include <string>

namespace dezeduri {

void ProgressLines::line(const char* text)
{
    if (!m_out) return;
    std::fputs(text, m_out);
    std::fputc('\n', m_out);
    std::fflush(m_out);
}

void ProgressLines::begin()
{
    m_step = 0;
    line("progress:0");
}

void ProgressLines::set(double fraction)
{
    if (!(fraction > 0.0)) return;
    // Capped at kSteps - 1, so only finish writes 1: a fraction of 0.5 reaches step 75, and 1.0
    // reaches step 149.
    const int target = std::min(kSteps - 1, static_cast<int>(std::floor(fraction * kSteps)));
    while (m_step < target) {
        ++m_step;
        char buf[48] = "progress:";
        auto r = std::to_chars(buf + 9, buf + sizeof buf - 1, double(m_step) / kSteps,
                               std::chars_format::fixed, 4);
        *r.ptr = '\0';
        line(buf);
    }
}

void ProgressLines::stage(const char* name)
{
    const std::string text = std::string(name) + " finished";
    line(text.c_str());
}

void ProgressLines::finish()
{
    set(1.0);
    line("progress:1");
}

} // namespace dezeduri
