<?xml version="1.0"?>
<fastesttimes>
  <fastesttime name="ANN" game="classic.gms" level="5" score="312"/>
  <fastesttime name="BOB" game="classic.gms" level="5" score="400"/>
  <fastesttime name="CAT" game="night.gms" level="3" score="90"/>
  <fastesttime name="DAN" game="x" level="1" score="10"/>
</fastesttimes>
