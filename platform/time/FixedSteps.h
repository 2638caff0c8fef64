#pragma once

namespace engine {

// How a front end woken at the display's own rate (60, 90, 120, 144 Hz, or whenever the browser
// gives an animation frame) turns real time into the game's fixed steps of 1/60 s. A run then
// depends only on its seed and its input step by step, whatever the display, and replays
// headless. What is drawn between two steps is blended by alpha() (see RenderSystem).
class FixedSteps {
public:
    static constexpr double kStep = 1.0 / 60;
    // The most steps run for one drawn picture. Time owed beyond them (a stall, a dragged window,
    // a page back from the background) is dropped: the game slows down for that moment rather
    // than racing through hundreds of steps nobody sees.
    static constexpr int kMaxPerPicture = 4;

    // Real seconds since the last call (not finite or negative counts as none). Returns the
    // steps due now, 0..kMaxPerPicture. The first call owes one step, so a front end draws at once.
    int TimePassed(double seconds);

    // How far real time has gone past the last step due, as a fraction of a step in [0, 1).
    float alpha() const;
    // Real seconds until the next step is due (0 when one is due now).
    double untilNext() const;
    // Steps given up to keep within kMaxPerPicture, since the start.
    long long dropped() const { return dropped_; }

private:
    double owed_ = kStep;
    long long dropped_ = 0;
};

}  // namespace engine
