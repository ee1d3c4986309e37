#!/usr/bin/env bash
# Renders the spoken briefings and radio lines of the missions into content/sounds/voice/ as
# small radio-sounding WAVs (16 kHz mono 16-bit), and writes the table of their words to
# content/sounds/voice/README.md so the HUD can show the same text.
#
# Build-time only: needs espeak-ng and sox (Debian: apt-get install espeak-ng sox). The game
# plays the WAVs it writes; it never runs this. Change a line below and run it again:
#     tools/make_voices.sh            # all lines
#     tools/make_voices.sh airfield   # only the assets whose names contain "airfield"
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
out="$here/content/sounds/voice"
filter="${1:-}"
rate=16000
voice="en-us+m3"   # the commander on the radio: a low male voice
pitch=38

# asset name | words per minute | text
lines=(
"motorcade_briefing|170|Rearguard, this is Overwatch. The President's car has died in the middle of downtown, and the dead are closing in. Get him on foot to the parking garage at the end of the street. Hold every block. Do not let them through."
"rooftops_briefing|170|Rearguard, Overwatch. Civilians are trapped on a rooftop downtown, and the stairwells are full of the dead. You are on the door gun. We circle the block until the last one is aboard. Watch the gaps between the roofs. They jump."
"airfield_briefing|170|Rearguard, Overwatch. Air Force One is fuelled and waiting at the far end of the field. The President has to cross the open tarmac to reach it. Clear the way for him, and whatever you do, do not hit that aircraft."
"last_stand_briefing|165|All units, this is Overwatch. There is no way out of the plaza. Three civilians are still with you by the fountain, and the gates will not hold for long. Keep them alive as long as you can. Good luck."
"motorcade_radio_1|160|Checkpoint secured. Regroup, and move up the street."
"motorcade_radio_2|160|Heads up! They're coming over the overpass!"
"motorcade_radio_3|160|The President is moving. Cover him, all the way to the garage!"
"rooftops_radio_1|160|Survivors on the roof. Taking us in, hold on tight."
"rooftops_radio_2|160|They're jumping across the rooftops! Keep them off the stairwell!"
"rooftops_radio_3|160|Last civilian is aboard. Get us out of here!"
"airfield_radio_1|160|Hangar secured. Keep moving toward the aircraft."
"airfield_radio_2|160|They're swarming the aircraft! Keep them off the plane!"
"airfield_radio_3|160|The President is running for the plane. Cover him!"
)

command -v espeak-ng >/dev/null || { echo "make_voices.sh: espeak-ng is not installed (apt-get install espeak-ng)" >&2; exit 1; }
command -v sox >/dev/null || { echo "make_voices.sh: sox is not installed (apt-get install sox)" >&2; exit 1; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# The squelch: a short band-limited burst of static with a click on its front edge, the sound a
# radio makes when the key goes down or comes up.
sox -n -r $rate -c 1 -b 16 "$tmp/key_down.wav" synth 0.09 whitenoise band 1800 1400 fade l 0.004 0.09 0.06 gain -9
sox -n -r $rate -c 1 -b 16 "$tmp/key_up.wav" synth 0.16 whitenoise band 2000 1600 fade l 0.004 0.16 0.12 gain -7

for entry in "${lines[@]}"; do
    IFS='|' read -r name wpm text <<<"$entry"
    [[ -n "$filter" && "$name" != *"$filter"* ]] && continue
    espeak-ng -v "$voice" -p "$pitch" -s "$wpm" -w "$tmp/raw.wav" "$text"
    # Trim the synthesizer's silence, resample, then the radio: telephone band, a little
    # overdrive, the band again to tame what the overdrive adds, a level below full scale.
    sox "$tmp/raw.wav" -r $rate -c 1 -b 16 "$tmp/voice.wav" \
        silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse \
        gain -n -6 highpass 300 lowpass 3400 compand 0.01,0.2 -60,-60,-30,-12,0,-6 -6 overdrive 6 8 gain -6 \
        highpass 300 lowpass 3400 gain -n -4 pad 0.06 0.08
    # A faint hiss under the voice while the key is down.
    len="$(soxi -D "$tmp/voice.wav")"
    sox -n -r $rate -c 1 -b 16 "$tmp/hiss.wav" synth "$len" pinknoise highpass 300 lowpass 3400 gain -38
    sox -m "$tmp/voice.wav" "$tmp/hiss.wav" "$tmp/keyed.wav"
    sox "$tmp/key_down.wav" "$tmp/keyed.wav" "$tmp/key_up.wav" "$tmp/joined.wav"
    # Remove any offset, fade the ends to silence (no click when the clip starts or ends), and
    # leave headroom.
    sox "$tmp/joined.wav" -r $rate -c 1 -b 16 "$out/$name.wav" gain -3 highpass 40 fade 0.002 -0 0.01 gain -n -1.5
    printf '%-22s %5.2f s %6d bytes\n' "$name" "$(soxi -D "$out/$name.wav")" "$(stat -c %s "$out/$name.wav")"
done

# The words, for the HUD's subtitles.
{
    echo "# Voice"
    echo
    echo "The missions' spoken briefings and radio lines: espeak-ng through a radio filter, 16 kHz"
    echo "mono 16-bit, written by \`tools/make_voices.sh\` (change a line there and run it again; it"
    echo "writes this table too). Show the same words on the HUD."
    echo
    echo "| Asset | Text |"
    echo "|-------|------|"
    for entry in "${lines[@]}"; do
        IFS='|' read -r name wpm text <<<"$entry"
        echo "| sounds/voice/$name | $text |"
    done
} >"$out/README.md"
