# The bare main loop: no scene tree at all, only the engine's loop calling back once a frame.
# Ends after PS_GODOT_FRAMES frames (default 36000) and prints what it counted, as FrameCounter.gd.
extends MainLoop

var target := 36000
var frames := 0
var game_time := 0.0
var failed := false

func _initialize():
	var given := OS.get_environment("PS_GODOT_FRAMES")
	if given != "":
		if not given.is_valid_integer() or int(given) < 1:
			printerr("PS_GODOT_FRAMES must be a whole number of frames above 0, not '%s'" % given)
			failed = true
			return
		target = int(given)

func _idle(delta):
	if failed:
		OS.exit_code = 2
		return true
	frames += 1
	game_time += delta
	if frames == target:
		print("frames %d, game seconds %.3f" % [frames, game_time])
		return true
	return false
