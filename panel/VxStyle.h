#pragma once

#include <QProxyStyle>

// The application's style: the platform style, except that a click with the
// left or middle button on a slider's groove moves the slider there at once,
// and that the colours the style sheet cannot reach (the What's This bubble,
// the marks of checked choices and selections) are those of the dark theme.
class VxStyle : public QProxyStyle {
    Q_OBJECT
public:
    VxStyle();

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;

    using QProxyStyle::polish;
    void polish(QPalette &palette) override;
};
