#!/usr/bin/env bash
# One short H.264/AAC clip: a slow zoom and pan over a picture with a few soft notes, or,
# without a picture, a drifting two-colour card.
# Usage: make_clip.sh OUT SEED SECONDS [PICTURE...]   (the first picture that exists is used)
set -euo pipefail
out=$1 seed=$2 seconds=$3
shift 3
picture=""
for candidate in "$@"; do
  if [ -f "$candidate" ]; then picture=$candidate; break; fi
done
fps=24
frames=$((fps * seconds))
mkdir -p "$(dirname "$out")"

# Eight pairs of soft colours for the cards, picked by the seed.
colours=(0x3a86ff:0xffbe0b 0xff006e:0x8338ec 0x06d6a0:0x118ab2 0xffd166:0xef476f
         0x8ac926:0x1982c4 0xf4a261:0x2a9d8f 0xb5179e:0x4cc9f0 0xe76f51:0x264653)
pair=${colours[$((seed % ${#colours[@]}))]}

# A pentatonic tune: a new note every half second, each fading like a plucked string.
tune="aevalsrc='0.18*sin(2*PI*t*261.63*pow(2,(2*floor(mod(t*2+$seed,5))+12*floor(mod(t/2.5+$seed,2)))/12))*exp(-4*mod(t,0.5))':s=44100:d=$seconds"
fades="fade=t=in:d=0.4,fade=t=out:st=$((seconds - 1)).5:d=0.5,format=yuv420p"

if [ -n "$picture" ]; then
  # Alpha over white; drift from left to right while zooming in by 15 %.
  video="color=c=white:s=720x480[bg];[0:v]scale=720:480:force_original_aspect_ratio=increase,crop=720:480[img];\
[bg][img]overlay=shortest=1,zoompan=z='1+0.15*on/$frames':x='(iw-iw/zoom)*on/$frames':y='(ih-ih/zoom)/2':d=$frames:s=480x320:fps=$fps,$fades[v]"
  input=(-i "$picture")
else
  video="[0:v]$fades[v]"
  input=(-f lavfi -i "gradients=s=480x320:c0=${pair%%:*}:c1=${pair##*:}:speed=0.02:d=$seconds:r=$fps")
fi

tmp="$out.part.mp4"
ffmpeg -nostdin -y -loglevel error -threads 2 "${input[@]}" -f lavfi -i "$tune" \
  -filter_complex "$video;[1:a]afade=t=in:d=0.2,afade=t=out:st=$((seconds - 1)).4:d=0.6[a]" \
  -map "[v]" -map "[a]" -t "$seconds" \
  -c:v libx264 -preset veryfast -crf 28 -c:a aac -b:a 48k -ac 1 -movflags +faststart "$tmp"
mv "$tmp" "$out"
