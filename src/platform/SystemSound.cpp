/*
 * Plays the desktop's alert sound through Qt's application beep.
 */
#include "platform/SystemSound.h"

#include <QApplication>

namespace pennix {

void PlaySystemAsterisk()
{
    QApplication::beep();
}

}  // namespace pennix
