x = {['__c++'] = io.stdin}
s.width(x)
