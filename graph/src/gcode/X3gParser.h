#ifndef GRAPH_X3GPARSER_H
#define GRAPH_X3GPARSER_H

#include <cstdint>
#include <ios>
#include <istream>
#include <string>
#include <vector>

#include "G1Command.h"
#include "base/Progress.h"

namespace graph {

// Reads an X3G file, a little-endian stream of binary printer commands, into the
// same layers, paths and moves as the G-code reader. Positioning, tool and message
// commands are interpreted, every other known command is stepped over by its
// payload length; layers, extrusion ratios and support sections come from the
// display messages that the slicing engine writes.
class X3gParser {
public:
    X3gParser();

    // 0 when the end of the file is reached; -1 when it cannot be opened, holds an
    // unknown command or tool action, or ends inside a command. `layers` is filled,
    // not cleared. A read error of the stream throws std::runtime_error.
    int loadX3g(const std::string& path, std::vector<LayerCommand>& layers,
                zqmesh::ProgressCallback callback, void* userData);

    // One command by its byte; false when the command is unknown or incomplete.
    bool parseCmd(std::istream& in, uint8_t command);
    bool parseQueuePoint(std::istream& in);
    bool parseSetExtruder(std::istream& in);
    bool parseToolCmd(std::istream& in);
    bool parseShowMsg(std::istream& in);
    bool parseStartNotification(std::istream& in);
    // A zero-terminated text of at most `maxBytes` bytes, its zero byte included;
    // `text` is always terminated. False when the file ends before the text does.
    bool parseString(std::istream& in, char* text, int maxBytes);
    void increaseLayerPath(bool newLayer);

    static constexpr uint8_t kUnknown = 255;

private:
    bool readPayload(std::istream& in, int length);

    float m_lastA;
    float m_lastB;
    float m_layerValue;
    float m_ratio;
    int m_tool;
    bool m_outsideSupport;
    std::vector<LayerCommand>* m_output;
    std::streamoff m_position;  // bytes read, for the progress
    uint8_t m_commandLength[256];
    uint8_t m_toolActionLength[256];
    unsigned char m_payload[256];
};

}  // namespace graph

#endif
