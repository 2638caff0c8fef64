# Counts frames and ends the program after PS_GODOT_FRAMES of them (default 36000): --quit-after
# does not end 3.2.3 once a main scene is set. Prints the frames and the game time they advanced,
# so the caller can check every step was 1/60 s.
extends Node

var target := 36000
var frames := 0
var game_time := 0.0

func _ready():
	var given := OS.get_environment("PS_GODOT_FRAMES")
	if given != "":
		if not given.is_valid_integer() or int(given) < 1:
			printerr("PS_GODOT_FRAMES must be a whole number of frames above 0, not '%s'" % given)
			get_tree().quit(2)
			return
		target = int(given)

func _process(delta):
	frames += 1
	game_time += delta
	if frames == target:
		print("frames %d, game seconds %.3f" % [frames, game_time])
		get_tree().quit()
