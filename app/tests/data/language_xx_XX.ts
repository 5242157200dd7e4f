<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="xx_XX">
<context>
    <name>def</name>
    <message>
        <source>Cut</source>
        <translation>XCut</translation>
    </message>
</context>
</TS>
