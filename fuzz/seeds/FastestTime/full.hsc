<?xml version="1.0"?>
<fastesttimes>
  <fastesttime name="A" game="a.gms" level="1" score="1"/>
  <fastesttime name="B" game="b.gms" level="2" score="2"/>
  <fastesttime name="C" game="c.gms" level="3" score="3"/>
  <fastesttime name="D" game="d.gms" level="4" score="4"/>
  <fastesttime name="E" game="e.gms" level="5" score="5"/>
  <fastesttime name="F" game="f.gms" level="6" score="6"/>
  <fastesttime name="G" game="g.gms" level="7" score="7"/>
  <fastesttime name="H" game="h.gms" level="8" score="8"/>
  <fastesttime name="I" game="i.gms" level="9" score="9"/>
  <fastesttime name="J" game="j.gms" level="10" score="10"/>
  <fastesttime name="K" game="k.gms" level="11" score="-2147483648"/>
  <fastesttime name="L" game="l.gms" level="-1" score="2147483647"/>
</fastesttimes>
