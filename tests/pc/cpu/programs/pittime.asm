; Times with the timer chip as programs do without the BIOS: reads counter 0
; through a latch twice around a short loop and needs the count to move,
; then runs counter 2 as a one-shot delay and polls port 61h bit 5 for its
; end. Ends with 0, or 1 if counter 0 stood still, 2 if the delay never ended.
        org 100h
        call    read0
        mov     bx, ax
        mov     cx, 200
spin:   loop    spin
        call    read0
        cmp     ax, bx
        je      still
        in      al, 61h
        and     al, 0FCh
        or      al, 01h         ; gate counter 2, speaker off
        out     61h, al
        mov     al, 0B0h        ; counter 2, both bytes, mode 0
        out     43h, al
        mov     al, 0E8h        ; 1000 clocks
        out     42h, al
        mov     al, 03h
        out     42h, al
        mov     cx, 0FFFFh
wait2:  in      al, 61h
        test    al, 20h
        jnz     done
        loop    wait2
        mov     ax, 4C02h
        int     21h
done:   mov     ax, 4C00h
        int     21h
still:  mov     ax, 4C01h
        int     21h

read0:  mov     al, 00h         ; latch counter 0
        out     43h, al
        in      al, 40h
        mov     ah, al
        in      al, 40h
        xchg    al, ah
        ret
