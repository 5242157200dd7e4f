#ifndef ZQMESH_PROGRESS_H
#define ZQMESH_PROGRESS_H

namespace zqmesh {

// Progress callback of every long operation: whole percentages, null allowed.
typedef void (*ProgressCallback)(int percent, void* userData);

// Reports the integer part of a running percentage only when it grows.
class ProgressReporter {
public:
    ProgressReporter(ProgressCallback cb, void* userData, double step = 0.0)
        : m_cb(cb), m_userData(userData), m_step(step) {}

    void setStep(double step) { m_step = step; }
    // Adds one step to the running total and reports when the whole percentage grew.
    void advance() { setValue(m_sum + m_step); }
    void setValue(double value)
    {
        m_sum = value;
        int v = static_cast<int>(m_sum);
        if (v > m_last) {
            m_last = v;
            if (m_cb) m_cb(v, m_userData);
        }
    }
    // The final report, always sent.
    void finish()
    {
        if (m_cb) m_cb(100, m_userData);
    }
    double sum() const { return m_sum; }

private:
    ProgressCallback m_cb;
    void* m_userData;
    double m_step;
    double m_sum = 0.0;
    int m_last = 0;
};

} // namespace zqmesh

#endif
