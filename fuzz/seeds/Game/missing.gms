<?xml version="1.0"?>
<game><level src="gentle.xml" theme="default"/><level src="nowhere.xml" theme="default"/></game>
