#ifndef GRAPH_GCODEPARSER_H
#define GRAPH_GCODEPARSER_H

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

#include "G1Command.h"
#include "GraphTypes.h"
#include "base/Progress.h"
#include "base/Vector.h"

namespace graph {

// Reads a sliced file for the preview: plain G-code (".g", ".gcode") or a ".gx"
// file (binary header, then G-code text) into layers of paths of absolute, typed
// moves, with the header comments, extruder switches, frame mode and print range.
// One parser serves one load at a time; the values of the last load stay readable.
class GcodeParser {
public:
    static constexpr size_t kGxHeaderSize = 58;

    // Takes the moves of a file read as one path (one layer of one path: no ratio
    // marker and no layer marker but one before any move) in pieces as they are
    // read, so that they never exist whole.
    class MoveSink {
    public:
        virtual ~MoveSink() = default;
        // Before the first moves: the filament cross-sections (right, left) that the
        // file's comments leave at its end.
        virtual void begin(float area0, float area1) = 0;
        virtual void take(const G1Command* first, const G1Command* last) = 0;
    };

    GcodeParser();

    // 0 on success, -1 when the file cannot be opened or holds no line (with a
    // message on standard output). The callback may be null; its last value is 100.
    // With a sink, a file read as one path hands its moves to the sink: `layers`
    // then holds that path without moves, and streamed() is true.
    int loadGcode(const std::string& path, std::vector<LayerCommand>& layers,
                  zqmesh::ProgressCallback callback, void* userData, MoveSink* sink = nullptr);
    bool streamed() const { return m_streamed; }

    const GcodeCommentValue& gcomment() const { return m_comment; }
    int extruderSwitchCount() const { return m_switchCount; }
    // 0 unless an M109 line with a tool asked for duplicate (1) or mirror (2) print.
    int frameMode() const { return m_frameMode; }
    bool hasPrintRange(zqmesh::Vector3& offset) const;
    // Header filament in metres: the right extruder's for 2, the left one's otherwise.
    double getExtrusionConsume(ExtruderType type) const;
    // Header print time in minutes; 0 for plain G-code.
    float headerPrintTime() const { return m_headerTime; }

    // The steps of a load, on the open stream or on one line of text.
    bool parseHeader(std::istream& in);
    // Lines counted as the reading pass sees them (overlong ones not counted); the
    // stream is left where it started.
    size_t getLineCount(std::istream& in);
    void parseLine(char* line);
    void parseG1(const char* text);
    void parseG92(const char* text);
    void parseM108(const char* text);
    void parseM109(const char* text);
    void parseM118(const char* text);
    void parseComment(const char* line);
    void parseStructure(const char* name);
    void appendLastCommand(std::vector<G1Command>& commands, GcodeStructure structure);
    // The text after a line number "N..": everything past the first blank; the
    // end of the text when there is no blank.
    static const char* trimLineNumber(const char* text);
    void reset();

    // The number right after the first occurrence of `letter`; false when the letter
    // is absent. A float or double that reads as infinite counts as absent.
    static bool parseValue(const char* text, char letter, float& value);
    static bool parseValue(const char* text, char letter, double& value);
    static bool parseValue(const char* text, char letter, int& value);

private:
    void openPath();
    void closePath();
    void closeLayer(std::vector<LayerCommand>& layers);
    std::vector<G1Command>& newestPath();

    // Position as last written and the offsets of earlier G92 lines.
    float m_pos[3];
    float m_offset[3];
    bool m_given[3];
    double m_e[2];
    double m_eOffset[2];
    int m_tool;
    bool m_fGiven;
    float m_f;

    float m_headerTime;        // minutes
    double m_headerFilament[2];  // metres: right, left
    zqmesh::Vector3 m_printRange;
    int m_frameMode;
    int m_switchCount;
    int m_structure;
    GcodeCommentValue m_comment;

    // Reading-pass state.
    std::vector<LayerCommand>* m_layers;   // the load's output
    std::vector<PathCommand> m_openPaths;  // paths of the current layer
    float m_layerValue;
    float m_ratio;
    bool m_firstLayer;
    // Counted by getLineCount: the layer list is reserved by markers, and a file
    // without any keeps all its moves in one path, reserved by its line count.
    size_t m_layerMarkers;
    size_t m_ratioMarkers;
    float m_fileArea[2];  // the comments' last filament cross-sections, by getLineCount
    bool m_streamed;
    // The current layer has laid down material; a last layer without is no layer.
    bool m_layerExtruded;
};

}  // namespace graph

#endif
