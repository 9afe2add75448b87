#pragma once

class QWidget;

/// The gallery page of the strip kit: the control strip full and compact, the strip controls, and the job
/// strip's running and finished faces over real runners. It owns the runners and fake jobs its strips show.
QWidget *stripsPage();
