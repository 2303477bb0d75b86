#pragma once

#include <QString>

// The kind a script declares for a parameter: the text as declared, kept for
// anything that prints or stores it, and what that text names, read once when
// the text is set. Reading is exact and case-sensitive; a text the program
// does not know names Other.
class VXParamKind {
public:
    enum Type {
        Other,
        Slider,
        Checkbox,
        UsageCheckbox,
        List,
        CurveTool,
        ColorButton,
        ColorPicker,
        CenterSelect,
        Special,
        MaskTools,
        SmartMaskTool,
        BrushTool,
        MaskPreview,
        VisualFeedback,
        FileSelect,
        ColorSelectFromImage,
        Dial
    };

    // How a value of the kind is written as text (presets, the module's replay
    // of stored groups) and so read back: None is not written, Thousandths and
    // Whole are numbers, the others value texts of VXValueText.
    enum class ValueText { None, Thousandths, Whole, Choice, Color, Center };

    VXParamKind() = default;
    // Implicit, so a declared text can be assigned as it comes.
    VXParamKind(const QString &text) : m_text(text), m_type(typeOf(text)) {}
    // The kind under the text a script declares it with.
    VXParamKind(Type type) : m_text(textOf(type)), m_type(type) {}

    static Type typeOf(const QString &text);
    static QString textOf(Type type);
    static ValueText valueTextOf(Type type);

    Type type() const { return m_type; }
    const QString &text() const { return m_text; }
    ValueText valueText() const { return valueTextOf(m_type); }

    bool operator==(Type type) const { return m_type == type; }
    bool operator!=(Type type) const { return m_type != type; }

private:
    QString m_text;
    Type m_type = Other;
};
