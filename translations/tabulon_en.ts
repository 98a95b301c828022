<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>tabulon::ui::FindWindow</name>
    <message numerus="yes">
        <source>Finding... %n found</source>
        <translation>
            <numerusform>Finding... %n found</numerusform>
            <numerusform>Finding... %n found</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Stopped: %n found</source>
        <translation>
            <numerusform>Stopped: %n found</numerusform>
            <numerusform>Stopped: %n found</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n found</source>
        <translation>
            <numerusform>%n found</numerusform>
            <numerusform>%n found</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folders listed</source>
        <translation>
            <numerusform>%n folder listed</numerusform>
            <numerusform>%n folders listed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; %n results are in catalogs that the tree does not show</source>
        <translation>
            <numerusform>; %n result is in a catalog that the tree does not show</numerusform>
            <numerusform>; %n results are in catalogs that the tree does not show</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n results saved</source>
        <translation>
            <numerusform>%n result saved</numerusform>
            <numerusform>%n results saved</numerusform>
        </translation>
    </message>
</context>
</TS>
