#pragma once

// Shows the application's wait cursor. An automatic guard shows it from construction to
// destruction; a manual one between Start and Stop, and its started flag marks a call in flight.
class WaitCursor
{
public:
    explicit WaitCursor(bool manual);
    ~WaitCursor();

    // Makes the display's wait cursor ready without showing it. A themed cursor is read from its
    // theme the first time a window shows it (the animated wait cursor is megabytes of frames, sent
    // to the display): done in a quiet moment, the first page that shows it does not pay for that.
    static void Prepare();

    void Start();
    // Pops one cursor entry whether or not this guard pushed it: stop only a started guard.
    void Stop();
    bool IsStarted() const { return started_; }

private:
    bool started_;
    bool manual_;

    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
