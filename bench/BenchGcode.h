#ifndef BENCH_BENCHGCODE_H
#define BENCH_BENCHGCODE_H

// The sliced print the G-code benchmarks read: about 91 KB per layer, so 1,100
// layers make about 100 MB.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

// Writes the print: per layer three perimeters of short arc moves around a 60 mm
// round part, a travel with retraction between them, and diagonal infill lines.
class PrintWriter {
public:
    explicit PrintWriter(const std::string& path) : m_file(std::fopen(path.c_str(), "wb"))
    {
        if (m_file) std::setvbuf(m_file, nullptr, _IOFBF, 1 << 20);
    }
    ~PrintWriter()
    {
        if (m_file) std::fclose(m_file);
    }
    bool ok() const { return m_file != nullptr; }

    // markers: our layer and structure comments. lifts: another program's file, with its
    // own comments and the nozzle lifted 0.4 mm over every travel.
    void write(int layers, bool markers, bool lifts = false)
    {
        m_lifts = lifts;
        text(";generated for the preview benchmark\n;layer_height:0.2\n;perimeter_shells:3\n");
        text("G28\nG1 X0 Y0 Z0.3 F9000\n");
        for (int l = 0; l < layers; ++l) {
            const double z = 0.2 * (l + 1);
            if (markers) line(";layer:0.2\n");
            if (lifts) line(";LAYER:%d\n", l);
            m_z = z;
            line("G1 Z%.2f F600\n", z);
            for (int shell = 0; shell < 3; ++shell) {
                line(markers ? (shell == 0 ? ";structure:shell-outer\n" : ";structure:shell-inner\n")
                             : "");
                if (lifts) line(shell == 0 ? ";TYPE:WALL-OUTER\n" : ";TYPE:WALL-INNER\n");
                const double r = 30.0 - 0.45 * shell;
                travel(r, 0.0);
                const int steps = 900;
                for (int k = 1; k <= steps; ++k) {
                    const double a = 2.0 * M_PI * k / steps + 0.01 * l;
                    extrude(r * std::cos(a), r * std::sin(a), 0.045 * r * 2.0 * M_PI / steps / 1.5);
                }
            }
            if (markers) line(";structure:infill-sparse\n");
            if (lifts) line(";TYPE:FILL\n");
            for (int k = -40; k <= 40; ++k) {
                const double c = 0.7 * k;
                const double h = std::sqrt(std::max(0.0, 27.0 * 27.0 - c * c));
                if ((k + l) % 2)
                    travel(c - h * 0.7, c + h * 0.7 - 2 * c);
                else
                    travel(c + h * 0.7, c - h * 0.7);
                extrude(c, -c, h * 0.03);
            }
        }
    }

private:
    void text(const char* t) { std::fputs(t, m_file); }
    template <typename... Args>
    void line(const char* format, Args... args)
    {
        std::fprintf(m_file, format, args...);
    }
    void line(const char* t) { std::fputs(t, m_file); }

    void travel(double x, double y)
    {
        m_e -= 1.0;
        line("G1 F2400 E%.5f\n", m_e);
        if (m_lifts) line("G0 F600 Z%.2f\n", m_z + 0.4);
        line("G0 F9000 X%.3f Y%.3f\n", x, y);
        if (m_lifts) line("G0 F600 Z%.2f\n", m_z);
        m_e += 1.0;
        line("G1 F2400 E%.5f\n", m_e);
        line("G1 F1800\n");
    }
    void extrude(double x, double y, double e)
    {
        m_e += e;
        line("G1 X%.3f Y%.3f E%.5f\n", x, y, m_e);
    }

    std::FILE* m_file;
    double m_e = 0.0;
    double m_z = 0.0;
    bool m_lifts = false;
};

#endif
