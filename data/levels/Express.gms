<?xml version="1.0" encoding="UTF-8"?>
<game order="2" description="Faster trains at dusk: crossings and long runs.">
  <level src="express-01-night-mail.xml" theme="dusk"/>
  <level src="express-02-whirlpool.xml" theme="dusk"/>
  <level src="express-03-crossfire.xml" theme="dusk"/>
  <level src="express-04-shuttle.xml" theme="dusk"/>
  <level src="express-05-overdrive.xml" theme="dusk"/>
  <level src="express-06-five-lines.xml" theme="dusk"/>
  <level src="express-07-last-train.xml" theme="dusk"/>
  <level src="express-08-diamond-crossing.xml" theme="dusk"/>
  <level src="express-09-sprinter.xml" theme="dusk"/>
  <level src="express-10-end-of-the-line.xml" theme="dusk"/>
</game>
