<?xml version="1.0"?>
<fastesttimes><fastesttime name="A" game="a.gms" level="1"/><other/>text</fastesttimes>
