# The level report's picture (tools/level-report.sh): for each game, the win
# rate of every level at each skill, and how far along its track the leading
# carriage got at the middle skill. Variables: datafile, output, skills (the
# skills played, in order), games (the games' names, in order).
set terminal pngcairo size 900,900 font ",9"
set output output
nskills = words(skills)
ngames = words(games)
set multiplot layout ngames,1 title "Win rate by level and skill (lines), the leading carriage's reach at the middle skill (bars)"
set yrange [0:1.05]
set ytics 0.2
set grid ytics
set key outside right top
set style fill transparent solid 0.25 noborder
set boxwidth 0.6
do for [g=1:ngames] {
    set title word(games, g)
    set xtics 1
    plot datafile index (g-1) using 1:(column(nskills+2)) with boxes lc rgb "#d08040" title "reach", \
         for [s=1:nskills] datafile index (g-1) using 1:(column(s+1)) with linespoints pt 7 ps 0.6 lw (word(skills, s)+0 == word(skills, (nskills+1)/2)+0 ? 3 : 1) title "skill ".word(skills, s)
}
unset multiplot
