# What a run shows on the track, in a real window under a virtual X server (one xvfb test at a time).
xvfb_test(run_track_screenshots run_tests TrackScreenshot.* "run;xvfb" 120)
