-- Containers scaled as far as a script may, one inside the other, with the
-- inner one at the edge of the plane and its scale still growing.
d:setScale(1000)
c:setScale(1000)
c:setPosition(1e300, -1e300)
c:setScaleDestination(1e300, 3)
a:setPosition(-16777216, 16777216)
t:setPosition(2147483648, -2147483649)
