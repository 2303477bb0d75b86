#pragma once

class MyImageData;

// What the window's files ask of the window: the run it is, the document
// that shows the picture, the whole-picture run a save writes, and the
// taking over of a newly loaded picture.
class VxFilesHost {
public:
    enum EditorModes { StandAloneMode = 0, HostMode = 1, ExternalEditorMode = 2 };

    virtual ~VxFilesHost() = default;

    virtual int editorMode() const = 0;
    // Null before an image.
    virtual MyImageData *filesDocument() const = 0;
    // The effect module is there: a picture can be processed and written.
    virtual bool effectReady() const = 0;
    // The whole image through the current effect into the planes: 1, or -6.
    virtual int procWholeImage(bool dropPreview) = 0;
    // A picture has been read: the document over the old one's planes goes before them.
    virtual void dropDocument() = 0;
    // The read picture is in place: the window takes it over.
    virtual void takeLoadedImage() = 0;
};
