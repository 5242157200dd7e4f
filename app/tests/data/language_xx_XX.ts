<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="xx_XX">
<context>
    <name>def</name>
    <message>
        <source>Cut</source>
        <translation>XCut</translation>
    </message>
    <message>
        <source>Structure</source>
        <translation>XStructure</translation>
    </message>
    <message>
        <source>Variable Layer Height</source>
        <translation>XVariable Layer Height</translation>
    </message>
    <message>
        <source>Machine Type</source>
        <translation>XMachine Type</translation>
    </message>
</context>
<context>
    <name>material</name>
    <message>
        <source>PLA</source>
        <translation>XPLA</translation>
    </message>
</context>
</TS>
