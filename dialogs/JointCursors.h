#pragma once
// The two cursors of the joint command, drawn in code: an arrow with a pile
// joint and a green plus while Ctrl is held (a click inserts a joint), and
// the same with a red cross while Ctrl and Shift are held (a click deletes
// the joint). The hot spot is the arrow's tip.

#include <QCursor>
#include <QPixmap>

enum class JointCursorKind { Insert, Delete };

QPixmap JointCursorPicture(JointCursorKind kind);
QCursor JointCursor(JointCursorKind kind);
