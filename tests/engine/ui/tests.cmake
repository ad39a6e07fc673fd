# The 2D UI and the tool GUI drawn by their overlay passes in a real window under a virtual
# X server, pixels checked. One xvfb test at a time (the render tests share the lock).
# Leak checks are off here only: Mesa and D-Bus keep allocations past exit (the other runs check ours).
xvfb_test(engine_ui_screenshot engine_tests UIScreenshotTest.* "engine;xvfb" 120 SCREEN 1280x1024)
