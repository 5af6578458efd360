#include "desktop/key_mapping.h"

#include <QGuiApplication>

#include "app/app.h"

namespace zk::desktop {
namespace {

// XKB keycodes of the digit row: "1" … "9" are 10 … 18, "0" is 19.
constexpr unsigned kXkbDigit1 = 10, kXkbDigit0 = 19;
// Codes of the numeric keypad's digits, beside those of the main digit row.
constexpr int kKeypadDigit0 = 96;

int keypadCode(int qtKey) {
    if (qtKey == Qt::Key_Plus) return app::kKeyAdd;
    if (qtKey == Qt::Key_Minus) return app::kKeySubtract;
    if (qtKey == Qt::Key_Enter || qtKey == Qt::Key_Return) return app::kKeyEnter;
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return kKeypadDigit0 + (qtKey - Qt::Key_0);
    return 0;
}

}  // namespace

int appKeyCode(int qtKey, Qt::KeyboardModifiers modifiers, unsigned nativeScanCode, bool xkbScanCodes) {
    if (modifiers & Qt::KeypadModifier) return keypadCode(qtKey);
    // Qt's codes of these keys are their ASCII codes (letters upper-case).
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return app::kKeyEnter;
        case Qt::Key_Shift: return app::kKeyShift;
        case Qt::Key_Space: return app::kKeySpace;
        case Qt::Key_F1: return app::kKeyF1;
        default: break;
    }
    if (xkbScanCodes && nativeScanCode >= kXkbDigit1 && nativeScanCode <= kXkbDigit0)
        return nativeScanCode == kXkbDigit0 ? '0' : int('1' + (nativeScanCode - kXkbDigit1));
    return 0;
}

bool platformHasXkbScanCodes() {
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("xcb") || name.startsWith(QLatin1String("wayland"));
}

}  // namespace zk::desktop
