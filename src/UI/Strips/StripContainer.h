#pragma once

#include "UI/Strips/StripFrame.h"

/// The strip's glass bar around one free-form row (running and finished faces, working rows of the editors).
/// `content` runs once per row variant and brings its own spacing, spacers and buttons (`makeStripRow`); it
/// gets the whole row. GUI thread.
class StripContainer : public StripFrame {
    Q_OBJECT

public:
    explicit StripContainer(const pv::Factory &content, QWidget *parent = nullptr);
};
