<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="items" tilewidth="32" tileheight="32" spacing="2" margin="2" tilecount="180" columns="15">
 <properties>
  <property name="comment" value="Pickups placed on the tile grid: each tile places its template at the tile's centre."/>
 </properties>
 <image source="../sprites/items.png" width="512" height="430"/>
 <tile id="0">
  <properties>
   <property name="template" value="items/Coin"/>
  </properties>
 </tile>
 <tile id="6">
  <properties>
   <property name="template" value="items/GemRed"/>
  </properties>
 </tile>
 <tile id="8">
  <properties>
   <property name="template" value="items/GemBlue"/>
  </properties>
 </tile>
 <tile id="10">
  <properties>
   <property name="template" value="items/GemGreen"/>
  </properties>
 </tile>
</tileset>
